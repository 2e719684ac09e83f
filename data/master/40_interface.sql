-- The skin of the demo lab: a few looks on top of the program's own. Section (skin key),
-- property path and value; later rows for the same section and path win, an empty value removes.
INSERT INTO INTERFEJS (ID, KLASA, NAZWA, WART, TYP) VALUES (1, 'Basic', 'BasedOnStyleIdx', '0', 'Integer');
INSERT INTO INTERFEJS (ID, KLASA, NAZWA, WART, TYP) VALUES (2, 'TThumbPanelFillNORM', 'Width', '200', 'Integer');
INSERT INTO INTERFEJS (ID, KLASA, NAZWA, WART, TYP) VALUES (3, 'TThumbPanelFillNORM', 'Height', '220', 'Integer');
INSERT INTO INTERFEJS (ID, KLASA, NAZWA, WART, TYP) VALUES (4, 'TThumbPanelFillNORM', 'Fill.Color', 'FFFFFF', 'TColor');
INSERT INTO INTERFEJS (ID, KLASA, NAZWA, WART, TYP) VALUES (5, 'TThumbPanelFillNORM', 'Fill.BorderColor', 'C8C8C8', 'TColor');
INSERT INTO INTERFEJS (ID, KLASA, NAZWA, WART, TYP) VALUES (6, 'TThumbPanelFillHOT', 'Fill.Color', 'EAF2FB', 'TColor');
INSERT INTO INTERFEJS (ID, KLASA, NAZWA, WART, TYP) VALUES (7, 'TThumbPanelFillHOT', 'Fill.BorderColor', '7FA7D9', 'TColor');
INSERT INTO INTERFEJS (ID, KLASA, NAZWA, WART, TYP) VALUES (8, 'TThumbPanelFillSEL', 'Fill.Color', 'CFE0F6', 'TColor');
INSERT INTO INTERFEJS (ID, KLASA, NAZWA, WART, TYP) VALUES (9, 'TThumbPanelFillSEL', 'Fill.BorderColor', '3B73B9', 'TColor');
INSERT INTO INTERFEJS (ID, KLASA, NAZWA, WART, TYP) VALUES (10, 'TAdvStringGrid0', 'SelectionColor', 'B6CAEA', 'TColor');
INSERT INTO INTERFEJS (ID, KLASA, NAZWA, WART, TYP) VALUES (11, 'TAdvStringGrid0', 'SelectionColorTo', '96B1E0', 'TColor');
INSERT INTO INTERFEJS (ID, KLASA, NAZWA, WART, TYP) VALUES (12, 'TAdvStringGrid0', 'BorderColor', '7F9DB9', 'TColor');
INSERT INTO INTERFEJS (ID, KLASA, NAZWA, WART, TYP) VALUES (13, 'TTreeView0', 'SelColorFocused', 'A6CAF0', 'TColor');
INSERT INTO INTERFEJS (ID, KLASA, NAZWA, WART, TYP) VALUES (14, 'TTreeView0', 'SelColorUnfocused', 'BBBBBB', 'TColor');
INSERT INTO INTERFEJS (ID, KLASA, NAZWA, WART, TYP) VALUES (15, 'TLabel1', 'Font', 'DejaVu Sans;9;0;202020;1', 'TFont');
INSERT INTO INTERFEJS (ID, KLASA, NAZWA, WART, TYP) VALUES (16, 'TLabel2', 'Font', 'DejaVu Sans;9;1;202020;1', 'TFont');
INSERT INTO INTERFEJS (ID, KLASA, NAZWA, WART, TYP) VALUES (17, 'THTMLabel0', 'Font', 'DejaVu Sans;9;0;202020;1', 'TFont');
INSERT INTO INTERFEJS (ID, KLASA, NAZWA, WART, TYP) VALUES (18, 'THTMLabel0', 'URLColor', '1F5FAF', 'TColor');
INSERT INTO INTERFEJS (ID, KLASA, NAZWA, WART, TYP) VALUES (19, 'TThumbPage', 'BorderColor', '808080', 'TColor');
INSERT INTO INTERFEJS (ID, KLASA, NAZWA, WART, TYP) VALUES (20, 'TThumbPage', 'BorderColorHot', '3B73B9', 'TColor');
INSERT INTO INTERFEJS (ID, KLASA, NAZWA, WART, TYP) VALUES (21, 'TThumbPage', 'SelColor', '3B73B9', 'TColor');
INSERT INTO INTERFEJS (ID, KLASA, NAZWA, WART, TYP) VALUES (22, 'TThumbPage', 'SelWidth', '3', 'Integer');
