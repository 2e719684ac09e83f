-- The master parameters of the demo lab: section, name, value. Texts are used as they stand;
-- booleans are "1"; numbers decimal.

-- The lab's company identifier (first field of every export) and its web site (the logo's link).
INSERT INTO PARAMETRY (ID, SEKCJA, NAZWA, WARTOSC) VALUES (1, 'firma', 'kident', 'DEMOLAB01');
INSERT INTO PARAMETRY (ID, SEKCJA, NAZWA, WARTOSC) VALUES (2, 'firma', 'www', 'http://127.0.0.1:8080/');

-- Download galleries of the library panels and the help pages (local test web server).
INSERT INTO PARAMETRY (ID, SEKCJA, NAZWA, WARTOSC) VALUES (3, 'internet', 'motywy', 'http://127.0.0.1:8080/gallery/themes.html');
INSERT INTO PARAMETRY (ID, SEKCJA, NAZWA, WARTOSC) VALUES (4, 'internet', 'ramki', 'http://127.0.0.1:8080/gallery/frames.html');
INSERT INTO PARAMETRY (ID, SEKCJA, NAZWA, WARTOSC) VALUES (5, 'internet', 'maski', 'http://127.0.0.1:8080/gallery/masks.html');
INSERT INTO PARAMETRY (ID, SEKCJA, NAZWA, WARTOSC) VALUES (6, 'internet', 'kliparty', 'http://127.0.0.1:8080/gallery/cliparts.html');
INSERT INTO PARAMETRY (ID, SEKCJA, NAZWA, WARTOSC) VALUES (7, 'internet', 'pomoc', 'http://127.0.0.1:8080/help/index.html');

-- Splash screen, start page and the monitor calibration offer at start.
INSERT INTO PARAMETRY (ID, SEKCJA, NAZWA, WARTOSC) VALUES (8, 'startpage', 'winietka', '1');
INSERT INTO PARAMETRY (ID, SEKCJA, NAZWA, WARTOSC) VALUES (9, 'startpage', 'winietka_przenikanie', '1');
INSERT INTO PARAMETRY (ID, SEKCJA, NAZWA, WARTOSC) VALUES (10, 'startpage', 'winietka_alfakolor', '0');
INSERT INTO PARAMETRY (ID, SEKCJA, NAZWA, WARTOSC) VALUES (11, 'startpage', 'pokaz', '1');
INSERT INTO PARAMETRY (ID, SEKCJA, NAZWA, WARTOSC) VALUES (12, 'startpage', 'przenikanie', '1');
INSERT INTO PARAMETRY (ID, SEKCJA, NAZWA, WARTOSC) VALUES (13, 'startpage', 'kalibracja', '0');

-- Editor behaviour: side-panel tabs shown large, colour picker's first page, quality thresholds in per cent of the album resolution, new photos in 4:3 frames.
INSERT INTO PARAMETRY (ID, SEKCJA, NAZWA, WARTOSC) VALUES (14, 'inne_rpanel', 'visible_tabs', '4');
INSERT INTO PARAMETRY (ID, SEKCJA, NAZWA, WARTOSC) VALUES (15, 'inne_color', 'default_tab', '0');
INSERT INTO PARAMETRY (ID, SEKCJA, NAZWA, WARTOSC) VALUES (16, 'inne_warning', 'low_resolution1', '80');
INSERT INTO PARAMETRY (ID, SEKCJA, NAZWA, WARTOSC) VALUES (17, 'inne_warning', 'low_resolution2', '40');
INSERT INTO PARAMETRY (ID, SEKCJA, NAZWA, WARTOSC) VALUES (18, 'inne_newfoto', 'def_frame_34', '1');

-- Album wizard: keep the photo step, start at the middle page count; the currency shown beside prices.
INSERT INTO PARAMETRY (ID, SEKCJA, NAZWA, WARTOSC) VALUES (19, 'inne_wizard', 'skip_step_photos', '0');
INSERT INTO PARAMETRY (ID, SEKCJA, NAZWA, WARTOSC) VALUES (20, 'inne_wizard', 'default_page_count', '1');
INSERT INTO PARAMETRY (ID, SEKCJA, NAZWA, WARTOSC) VALUES (21, 'inne', 'waluta', 'EUR');

-- Print files: JPEG at quality 90.
INSERT INTO PARAMETRY (ID, SEKCJA, NAZWA, WARTOSC) VALUES (22, 'album', 'export_format', 'JPG');
INSERT INTO PARAMETRY (ID, SEKCJA, NAZWA, WARTOSC) VALUES (23, 'album', 'quality_jpg', '90');

-- Order wizard: customer data in the property grid (the web page is the alternative), and the texts of its three steps (HTML; 0 puts a text at the top of its page).
INSERT INTO PARAMETRY (ID, SEKCJA, NAZWA, WARTOSC) VALUES (24, 'klient', 'dane_typ', 'GRID');
INSERT INTO PARAMETRY (ID, SEKCJA, NAZWA, WARTOSC) VALUES (25, 'klient', 'dane_www', 'http://127.0.0.1:8080/customer?album=<albumid>&pages=<pagescount>&price=<price>');
INSERT INTO PARAMETRY (ID, SEKCJA, NAZWA, WARTOSC) VALUES (26, 'klient', 'utf8-unicode', '1');
INSERT INTO PARAMETRY (ID, SEKCJA, NAZWA, WARTOSC) VALUES (27, 'zamowienie', 'krok1tekst', '<P align="center">We check your album before it is sent: every page and every photo is listed with what we found.</P>');
INSERT INTO PARAMETRY (ID, SEKCJA, NAZWA, WARTOSC) VALUES (28, 'zamowienie', 'krok1tekstpoz', '0');
INSERT INTO PARAMETRY (ID, SEKCJA, NAZWA, WARTOSC) VALUES (29, 'zamowienie', 'krok2tekst', '<P align="center">Tell us where to send your album. Your data stays on this computer until the order is sent.</P>');
INSERT INTO PARAMETRY (ID, SEKCJA, NAZWA, WARTOSC) VALUES (30, 'zamowienie', 'krok2tekstpoz', '0');
INSERT INTO PARAMETRY (ID, SEKCJA, NAZWA, WARTOSC) VALUES (31, 'zamowienie', 'krok3tekst', '<P align="center">The pages are prepared in print quality and sent to <b>Demo Photo Lab</b>.</P>');
INSERT INTO PARAMETRY (ID, SEKCJA, NAZWA, WARTOSC) VALUES (32, 'zamowienie', 'krok3tekstpoz', '1');

-- Order upload to the lab's FTP server (a local test server). Host, account and password are Base64 text.
INSERT INTO PARAMETRY (ID, SEKCJA, NAZWA, WARTOSC) VALUES (33, 'ftp', 'uzyj', '1');
INSERT INTO PARAMETRY (ID, SEKCJA, NAZWA, WARTOSC) VALUES (34, 'ftp', 'host', 'MTI3LjAuMC4x');
INSERT INTO PARAMETRY (ID, SEKCJA, NAZWA, WARTOSC) VALUES (35, 'ftp', 'port', '2121');
INSERT INTO PARAMETRY (ID, SEKCJA, NAZWA, WARTOSC) VALUES (36, 'ftp', 'user', 'ZGVtb2xhYg==');
INSERT INTO PARAMETRY (ID, SEKCJA, NAZWA, WARTOSC) VALUES (37, 'ftp', 'pass', 'ZGVtb2xhYi11cGxvYWQ=');
INSERT INTO PARAMETRY (ID, SEKCJA, NAZWA, WARTOSC) VALUES (38, 'ftp', 'pasv', '1');
INSERT INTO PARAMETRY (ID, SEKCJA, NAZWA, WARTOSC) VALUES (39, 'ftp', 'dir', '/orders/');

-- E-mail notice after a complete upload (a local test mail server, no TLS). Address, host, login and password are Base64 text.
INSERT INTO PARAMETRY (ID, SEKCJA, NAZWA, WARTOSC) VALUES (40, 'email', 'wyslij', '1');
INSERT INTO PARAMETRY (ID, SEKCJA, NAZWA, WARTOSC) VALUES (41, 'email', 'adres', 'b3JkZXJzQGRlbW9sYWIudGVzdA==');
INSERT INTO PARAMETRY (ID, SEKCJA, NAZWA, WARTOSC) VALUES (42, 'email', 'smtp_host', 'MTI3LjAuMC4x');
INSERT INTO PARAMETRY (ID, SEKCJA, NAZWA, WARTOSC) VALUES (43, 'email', 'smtp_port', '2525');
INSERT INTO PARAMETRY (ID, SEKCJA, NAZWA, WARTOSC) VALUES (44, 'email', 'smtp_userid', 'b3JkZXJzQGRlbW9sYWIudGVzdA==');
INSERT INTO PARAMETRY (ID, SEKCJA, NAZWA, WARTOSC) VALUES (45, 'email', 'smtp_pass', 'ZGVtb2xhYi1tYWls');
INSERT INTO PARAMETRY (ID, SEKCJA, NAZWA, WARTOSC) VALUES (46, 'email', 'ssltls', '0');
INSERT INTO PARAMETRY (ID, SEKCJA, NAZWA, WARTOSC) VALUES (47, 'email', 'sslmethod', '1');

-- Feature switches: every feature on (numbers 14, 20 and 24 are not used).
INSERT INTO PARAMETRY (ID, SEKCJA, NAZWA, WARTOSC) VALUES (48, 'FunkcjeOnOff', 'F001', '1');
INSERT INTO PARAMETRY (ID, SEKCJA, NAZWA, WARTOSC) VALUES (49, 'FunkcjeOnOff', 'F002', '1');
INSERT INTO PARAMETRY (ID, SEKCJA, NAZWA, WARTOSC) VALUES (50, 'FunkcjeOnOff', 'F003', '1');
INSERT INTO PARAMETRY (ID, SEKCJA, NAZWA, WARTOSC) VALUES (51, 'FunkcjeOnOff', 'F004', '1');
INSERT INTO PARAMETRY (ID, SEKCJA, NAZWA, WARTOSC) VALUES (52, 'FunkcjeOnOff', 'F005', '1');
INSERT INTO PARAMETRY (ID, SEKCJA, NAZWA, WARTOSC) VALUES (53, 'FunkcjeOnOff', 'F006', '1');
INSERT INTO PARAMETRY (ID, SEKCJA, NAZWA, WARTOSC) VALUES (54, 'FunkcjeOnOff', 'F007', '1');
INSERT INTO PARAMETRY (ID, SEKCJA, NAZWA, WARTOSC) VALUES (55, 'FunkcjeOnOff', 'F008', '1');
INSERT INTO PARAMETRY (ID, SEKCJA, NAZWA, WARTOSC) VALUES (56, 'FunkcjeOnOff', 'F009', '1');
INSERT INTO PARAMETRY (ID, SEKCJA, NAZWA, WARTOSC) VALUES (57, 'FunkcjeOnOff', 'F010', '1');
INSERT INTO PARAMETRY (ID, SEKCJA, NAZWA, WARTOSC) VALUES (58, 'FunkcjeOnOff', 'F011', '1');
INSERT INTO PARAMETRY (ID, SEKCJA, NAZWA, WARTOSC) VALUES (59, 'FunkcjeOnOff', 'F012', '1');
INSERT INTO PARAMETRY (ID, SEKCJA, NAZWA, WARTOSC) VALUES (60, 'FunkcjeOnOff', 'F013', '1');
INSERT INTO PARAMETRY (ID, SEKCJA, NAZWA, WARTOSC) VALUES (61, 'FunkcjeOnOff', 'F015', '1');
INSERT INTO PARAMETRY (ID, SEKCJA, NAZWA, WARTOSC) VALUES (62, 'FunkcjeOnOff', 'F016', '1');
INSERT INTO PARAMETRY (ID, SEKCJA, NAZWA, WARTOSC) VALUES (63, 'FunkcjeOnOff', 'F017', '1');
INSERT INTO PARAMETRY (ID, SEKCJA, NAZWA, WARTOSC) VALUES (64, 'FunkcjeOnOff', 'F018', '1');
INSERT INTO PARAMETRY (ID, SEKCJA, NAZWA, WARTOSC) VALUES (65, 'FunkcjeOnOff', 'F019', '1');
INSERT INTO PARAMETRY (ID, SEKCJA, NAZWA, WARTOSC) VALUES (66, 'FunkcjeOnOff', 'F021', '1');
INSERT INTO PARAMETRY (ID, SEKCJA, NAZWA, WARTOSC) VALUES (67, 'FunkcjeOnOff', 'F022', '1');
INSERT INTO PARAMETRY (ID, SEKCJA, NAZWA, WARTOSC) VALUES (68, 'FunkcjeOnOff', 'F023', '1');
INSERT INTO PARAMETRY (ID, SEKCJA, NAZWA, WARTOSC) VALUES (69, 'FunkcjeOnOff', 'F025', '1');
INSERT INTO PARAMETRY (ID, SEKCJA, NAZWA, WARTOSC) VALUES (70, 'FunkcjeOnOff', 'F026', '1');
INSERT INTO PARAMETRY (ID, SEKCJA, NAZWA, WARTOSC) VALUES (71, 'FunkcjeOnOff', 'F027', '1');
INSERT INTO PARAMETRY (ID, SEKCJA, NAZWA, WARTOSC) VALUES (72, 'FunkcjeOnOff', 'F028', '1');
INSERT INTO PARAMETRY (ID, SEKCJA, NAZWA, WARTOSC) VALUES (73, 'FunkcjeOnOff', 'F029', '1');
INSERT INTO PARAMETRY (ID, SEKCJA, NAZWA, WARTOSC) VALUES (74, 'FunkcjeOnOff', 'F030', '1');
INSERT INTO PARAMETRY (ID, SEKCJA, NAZWA, WARTOSC) VALUES (75, 'FunkcjeOnOff', 'F031', '1');
