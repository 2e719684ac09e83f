cmake_minimum_required(VERSION 3.20)
# The build's output folders hold what the sources make: run the pruning step on a folder with
# kept, drawn and stale files and check what is left.
#   cmake -DSCRIPT=<data/prune.cmake> -DWORK=<scratch folder> -P prune_test.cmake
file(REMOVE_RECURSE "${WORK}")
set(d "${WORK}/out")
foreach(f "Kept.txt" "Calendars/Month/Month.calendar" "Masks/Shapes/Heart.png" "Stale.calendar"
          "Calendars/Old/Old.calendar" "Images/Sub/Deep/gone.png" "Images/Logo.png" "Other/left.txt"
          "With space/Warm hearts.png")
  file(WRITE "${d}/${f}" "x")
endforeach()
file(WRITE "${WORK}/keep" "Kept.txt\nCalendars/Month/Month.calendar\nImages/Logo.png\n")
file(WRITE "${WORK}/manifest" "Masks/Shapes/Heart.png\nWith space/Warm hearts.png\n")
execute_process(COMMAND ${CMAKE_COMMAND} -DDIR=${d} -DKEEP=${WORK}/keep -DMANIFEST=${WORK}/manifest
  -P ${SCRIPT} RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the pruning step failed: ${rc}")
endif()
file(GLOB_RECURSE left LIST_DIRECTORIES true RELATIVE "${d}" "${d}/*")
list(SORT left)
set(want "Calendars;Calendars/Month;Calendars/Month/Month.calendar;Images;Images/Logo.png;Kept.txt;Masks;Masks/Shapes;Masks/Shapes/Heart.png;With space;With space/Warm hearts.png")
if(NOT left STREQUAL want)
  message(FATAL_ERROR "left after pruning:\n  ${left}\nwanted:\n  ${want}")
endif()

# Limited to some sub-folders, it leaves the rest of the folder alone.
file(WRITE "${d}/Images/stale.png" "x")
file(WRITE "${d}/Top.bin" "x")
execute_process(COMMAND ${CMAKE_COMMAND} -DDIR=${d} -DKEEP=${WORK}/keep -DUNDER=Images,Lang
  -P ${SCRIPT} RESULT_VARIABLE rc)
if(NOT rc EQUAL 0 OR EXISTS "${d}/Images/stale.png" OR NOT EXISTS "${d}/Top.bin" OR NOT EXISTS "${d}/Images/Logo.png")
  message(FATAL_ERROR "pruning under Images and Lang: rc ${rc}, stale.png there: ${d}/Images/stale.png")
endif()
file(REMOVE_RECURSE "${WORK}")
