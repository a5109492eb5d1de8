-- The marks schemes delivered with the program: Database/marks_data.mdb is
-- made from this text whenever the file is missing (the first start, or a
-- school that deleted it). An existing file is never touched, so a school may
-- correct its own copy of the schemes with any SQLite tool; deleting the file
-- brings these rows back at the next start.
--
-- marks_head: one row per scheme kind ("1" to "7"); D1..D11 are the titles of
--   the mark components of every course of that kind, "-" where the kind has
--   no such component. A title holding the word "نهائي" is a final-exam
--   component: the period marks sheet leaves it out.
-- sujects_info: one row per course, keyed by the course name as the marks
--   sheet normalises it (digits removed, the grouped names below); kind, then
--   the maximum mark of D1..D11, "-" where the course has no such component.
--   Every course's maxima add up to 100.
-- Every column holds text. Readers address columns by name and take the rows
-- in rowid order, which is the order written here.

CREATE TABLE marks_head (kind TEXT, D1 TEXT, D2 TEXT, D3 TEXT, D4 TEXT, D5 TEXT, D6 TEXT,
                         D7 TEXT, D8 TEXT, D9 TEXT, D10 TEXT, D11 TEXT);
CREATE TABLE sujects_info (subject TEXT, kind TEXT, D1 TEXT, D2 TEXT, D3 TEXT, D4 TEXT, D5 TEXT,
                           D6 TEXT, D7 TEXT, D8 TEXT, D9 TEXT, D10 TEXT, D11 TEXT);
CREATE INDEX sujects_info_subject ON sujects_info (subject);
CREATE INDEX sujects_info_kind ON sujects_info (kind);

-- Kind 1: theory courses (religious and social studies, language skills).
INSERT INTO marks_head VALUES ('1', 'المشاركة', 'الواجبات', 'المهام الأدائية', 'اختبارات قصيرة',
  'اختبار الفترة', 'الاختبار النهائي', '-', '-', '-', '-', '-');
-- Kind 2: sciences with laboratory work.
INSERT INTO marks_head VALUES ('2', 'المشاركة', 'الواجبات', 'التجارب العملية', 'تقارير المختبر',
  'اختبارات قصيرة', 'اختبار الفترة', 'العملي النهائي', 'التحريري النهائي', '-', '-', '-');
-- Kind 3: mathematics and languages.
INSERT INTO marks_head VALUES ('3', 'المشاركة', 'الواجبات', 'المهام الأدائية', 'اختبارات قصيرة',
  'الاختبار الشفهي', 'اختبار الفترة الأولى', 'اختبار الفترة الثانية', 'الاختبار النهائي', '-', '-', '-');
-- Kind 4: computing and applied courses.
INSERT INTO marks_head VALUES ('4', 'المشاركة', 'الواجبات', 'المشروع', 'التطبيقات العملية',
  'اختبارات قصيرة', 'اختبار الفترة', 'العملي النهائي', 'النظري النهائي', '-', '-', '-');
-- Kind 5: physical education, art and other performance courses.
INSERT INTO marks_head VALUES ('5', 'المشاركة', 'الأداء المهاري', 'السلوك والانضباط', 'ملف الإنجاز',
  'المشروع', 'الأداء النهائي', '-', '-', '-', '-', '-');
-- Kind 6: research and practical training.
INSERT INTO marks_head VALUES ('6', 'الحضور والمشاركة', 'خطة العمل', 'جمع المعلومات', 'التقارير',
  'العرض والمناقشة', 'التقويم النهائي', '-', '-', '-', '-', '-');
-- Kind 7: Quran memorisation, all eleven components.
INSERT INTO marks_head VALUES ('7', 'الحفظ', 'التلاوة', 'التجويد', 'المراجعة', 'المشاركة', 'الواجبات',
  'الشفهي الأول', 'الشفهي الثاني', 'الاختبار التحريري', 'الحفظ النهائي', 'التلاوة النهائية');

-- The grouped names that the marks sheet makes of the listed course names.
INSERT INTO sujects_info VALUES ('كفايات لغوية', '1', '10', '10', '10', '10', '20', '40', '-', '-', '-', '-', '-');
INSERT INTO sujects_info VALUES ('العلوم الشرعية', '1', '10', '10', '10', '10', '20', '40', '-', '-', '-', '-', '-');
INSERT INTO sujects_info VALUES ('اجتماعيات', '1', '10', '10', '15', '5', '20', '40', '-', '-', '-', '-', '-');
INSERT INTO sujects_info VALUES ('العلوم الطبيعية', '2', '5', '5', '10', '5', '5', '20', '10', '40', '-', '-', '-');
INSERT INTO sujects_info VALUES ('مهارات حياتية', '4', '10', '10', '20', '10', '-', '20', '10', '20', '-', '-', '-');
INSERT INTO sujects_info VALUES ('علوم إدارية', '4', '10', '10', '20', '-', '10', '20', '-', '30', '-', '-', '-');
INSERT INTO sujects_info VALUES ('بحث', '6', '10', '15', '15', '20', '10', '30', '-', '-', '-', '-', '-');
INSERT INTO sujects_info VALUES ('التدريب العملي', '6', '20', '10', '-', '30', '10', '30', '-', '-', '-', '-', '-');
INSERT INTO sujects_info VALUES ('التربية الفنية', '5', '10', '30', '10', '20', '10', '20', '-', '-', '-', '-', '-');
INSERT INTO sujects_info VALUES ('صحية ونسوية', '5', '10', '30', '10', '20', '10', '20', '-', '-', '-', '-', '-');
INSERT INTO sujects_info VALUES ('تربية صحية وبدنية', '5', '10', '40', '20', '10', '-', '20', '-', '-', '-', '-', '-');
INSERT INTO sujects_info VALUES ('القرآن الكريم ت', '7', '10', '10', '5', '5', '5', '5', '10', '10', '10', '15', '15');

-- Common course names that pass through unchanged (once their digits and
-- outer blanks are removed).
INSERT INTO sujects_info VALUES ('الرياضيات', '3', '5', '5', '10', '10', '-', '10', '10', '50', '-', '-', '-');
INSERT INTO sujects_info VALUES ('رياضيات', '3', '5', '5', '10', '10', '-', '10', '10', '50', '-', '-', '-');
INSERT INTO sujects_info VALUES ('الإحصاء', '3', '5', '5', '10', '10', '-', '10', '10', '50', '-', '-', '-');
INSERT INTO sujects_info VALUES ('اللغة الإنجليزية', '3', '5', '5', '5', '10', '5', '10', '10', '50', '-', '-', '-');
INSERT INTO sujects_info VALUES ('لغة إنجليزية', '3', '5', '5', '5', '10', '5', '10', '10', '50', '-', '-', '-');
INSERT INTO sujects_info VALUES ('الفيزياء', '2', '5', '5', '10', '5', '5', '20', '10', '40', '-', '-', '-');
INSERT INTO sujects_info VALUES ('الكيمياء', '2', '5', '5', '10', '5', '5', '20', '10', '40', '-', '-', '-');
INSERT INTO sujects_info VALUES ('الأحياء', '2', '5', '5', '10', '5', '5', '20', '10', '40', '-', '-', '-');
INSERT INTO sujects_info VALUES ('علم الأرض والفضاء', '2', '5', '5', '10', '5', '5', '20', '10', '40', '-', '-', '-');
INSERT INTO sujects_info VALUES ('العلوم', '2', '5', '5', '10', '5', '5', '20', '10', '40', '-', '-', '-');
INSERT INTO sujects_info VALUES ('الحاسب وتقنية المعلومات', '4', '10', '5', '15', '10', '5', '15', '20', '20', '-', '-', '-');
INSERT INTO sujects_info VALUES ('التقنية الرقمية', '4', '10', '5', '15', '10', '5', '15', '20', '20', '-', '-', '-');
INSERT INTO sujects_info VALUES ('علوم الحاسب', '4', '10', '5', '15', '10', '5', '15', '20', '20', '-', '-', '-');
INSERT INTO sujects_info VALUES ('الدراسات الإسلامية', '1', '10', '10', '10', '10', '20', '40', '-', '-', '-', '-', '-');
INSERT INTO sujects_info VALUES ('الدراسات الاجتماعية', '1', '10', '10', '15', '5', '20', '40', '-', '-', '-', '-', '-');
INSERT INTO sujects_info VALUES ('التفكير الناقد', '1', '10', '10', '20', '-', '20', '40', '-', '-', '-', '-', '-');
INSERT INTO sujects_info VALUES ('المواطنة الرقمية', '1', '10', '10', '20', '-', '20', '40', '-', '-', '-', '-', '-');
INSERT INTO sujects_info VALUES ('التربية المهنية', '4', '10', '10', '20', '20', '-', '20', '20', '-', '-', '-', '-');
INSERT INTO sujects_info VALUES ('القرآن الكريم', '7', '10', '10', '5', '5', '5', '5', '10', '10', '10', '15', '15');

-- Course names listed with their level and term ("رياضيات 1-1") keep the
-- hyphen once the digits are gone.
INSERT INTO sujects_info VALUES ('رياضيات -', '3', '5', '5', '10', '10', '-', '10', '10', '50', '-', '-', '-');
INSERT INTO sujects_info VALUES ('الرياضيات -', '3', '5', '5', '10', '10', '-', '10', '10', '50', '-', '-', '-');
INSERT INTO sujects_info VALUES ('لغة إنجليزية -', '3', '5', '5', '5', '10', '5', '10', '10', '50', '-', '-', '-');
INSERT INTO sujects_info VALUES ('اللغة الإنجليزية -', '3', '5', '5', '5', '10', '5', '10', '10', '50', '-', '-', '-');
INSERT INTO sujects_info VALUES ('فيزياء -', '2', '5', '5', '10', '5', '5', '20', '10', '40', '-', '-', '-');
INSERT INTO sujects_info VALUES ('الفيزياء -', '2', '5', '5', '10', '5', '5', '20', '10', '40', '-', '-', '-');
INSERT INTO sujects_info VALUES ('كيمياء -', '2', '5', '5', '10', '5', '5', '20', '10', '40', '-', '-', '-');
INSERT INTO sujects_info VALUES ('الكيمياء -', '2', '5', '5', '10', '5', '5', '20', '10', '40', '-', '-', '-');
INSERT INTO sujects_info VALUES ('أحياء -', '2', '5', '5', '10', '5', '5', '20', '10', '40', '-', '-', '-');
INSERT INTO sujects_info VALUES ('الأحياء -', '2', '5', '5', '10', '5', '5', '20', '10', '40', '-', '-', '-');
INSERT INTO sujects_info VALUES ('التقنية الرقمية -', '4', '10', '5', '15', '10', '5', '15', '20', '20', '-', '-', '-');
INSERT INTO sujects_info VALUES ('الحاسب وتقنية المعلومات -', '4', '10', '5', '15', '10', '5', '15', '20', '20', '-', '-', '-');

-- Intermediate-school course names.
INSERT INTO sujects_info VALUES ('لغتي', '1', '10', '10', '10', '10', '20', '40', '-', '-', '-', '-', '-');
INSERT INTO sujects_info VALUES ('لغتي الخالدة', '1', '10', '10', '10', '10', '20', '40', '-', '-', '-', '-', '-');
INSERT INTO sujects_info VALUES ('علوم', '2', '5', '5', '10', '5', '5', '20', '10', '40', '-', '-', '-');
INSERT INTO sujects_info VALUES ('المهارات الرقمية', '4', '10', '5', '15', '10', '5', '15', '20', '20', '-', '-', '-');
