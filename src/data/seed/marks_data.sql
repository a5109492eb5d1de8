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

-- The course names of the secondary study plans (course_names.txt beside this
-- file), each in the forms the course key leaves of them: with and without
-- the article, alone ("N" numbering) and followed by " -" ("N-M" numbering).
-- Names that a grouping rule above already covers are not repeated.

-- نظام المسارات: السنة الأولى المشتركة
INSERT INTO sujects_info VALUES ('القرآن الكريم وتفسيره', '7', '10', '10', '5', '5', '5', '5', '10', '10', '10', '15', '15');
INSERT INTO sujects_info VALUES ('القرآن الكريم وتفسيره -', '7', '10', '10', '5', '5', '5', '5', '10', '10', '10', '15', '15');
INSERT INTO sujects_info VALUES ('قرآن كريم وتفسيره', '7', '10', '10', '5', '5', '5', '5', '10', '10', '10', '15', '15');
INSERT INTO sujects_info VALUES ('قرآن كريم وتفسيره -', '7', '10', '10', '5', '5', '5', '5', '10', '10', '10', '15', '15');
INSERT INTO sujects_info VALUES ('الكفايات اللغوية', '1', '10', '10', '10', '10', '20', '40', '-', '-', '-', '-', '-');
INSERT INTO sujects_info VALUES ('الكفايات اللغوية -', '1', '10', '10', '10', '10', '20', '40', '-', '-', '-', '-', '-');
INSERT INTO sujects_info VALUES ('كفايات لغوية -', '1', '10', '10', '10', '10', '20', '40', '-', '-', '-', '-', '-');
INSERT INTO sujects_info VALUES ('تقنية رقمية', '4', '10', '5', '15', '10', '5', '15', '20', '20', '-', '-', '-');
INSERT INTO sujects_info VALUES ('تقنية رقمية -', '4', '10', '5', '15', '10', '5', '15', '20', '20', '-', '-', '-');
INSERT INTO sujects_info VALUES ('الدراسات الإسلامية -', '1', '10', '10', '10', '10', '20', '40', '-', '-', '-', '-', '-');
INSERT INTO sujects_info VALUES ('دراسات إسلامية', '1', '10', '10', '10', '10', '20', '40', '-', '-', '-', '-', '-');
INSERT INTO sujects_info VALUES ('دراسات إسلامية -', '1', '10', '10', '10', '10', '20', '40', '-', '-', '-', '-', '-');
INSERT INTO sujects_info VALUES ('التفكير الناقد -', '1', '10', '10', '20', '-', '20', '40', '-', '-', '-', '-', '-');
INSERT INTO sujects_info VALUES ('تفكير ناقد', '1', '10', '10', '20', '-', '20', '40', '-', '-', '-', '-', '-');
INSERT INTO sujects_info VALUES ('تفكير ناقد -', '1', '10', '10', '20', '-', '20', '40', '-', '-', '-', '-', '-');
INSERT INTO sujects_info VALUES ('المعرفة المالية', '1', '10', '10', '10', '10', '20', '40', '-', '-', '-', '-', '-');
INSERT INTO sujects_info VALUES ('المعرفة المالية -', '1', '10', '10', '10', '10', '20', '40', '-', '-', '-', '-', '-');
INSERT INTO sujects_info VALUES ('معرفة مالية', '1', '10', '10', '10', '10', '20', '40', '-', '-', '-', '-', '-');
INSERT INTO sujects_info VALUES ('معرفة مالية -', '1', '10', '10', '10', '10', '20', '40', '-', '-', '-', '-', '-');
INSERT INTO sujects_info VALUES ('الدراسات الاجتماعية -', '1', '10', '10', '15', '5', '20', '40', '-', '-', '-', '-', '-');
INSERT INTO sujects_info VALUES ('دراسات اجتماعية', '1', '10', '10', '15', '5', '20', '40', '-', '-', '-', '-', '-');
INSERT INTO sujects_info VALUES ('دراسات اجتماعية -', '1', '10', '10', '15', '5', '20', '40', '-', '-', '-', '-', '-');
INSERT INTO sujects_info VALUES ('التربية المهنية -', '4', '10', '10', '20', '20', '-', '20', '20', '-', '-', '-', '-');
INSERT INTO sujects_info VALUES ('تربية مهنية', '4', '10', '10', '20', '20', '-', '20', '20', '-', '-', '-', '-');
INSERT INTO sujects_info VALUES ('تربية مهنية -', '4', '10', '10', '20', '20', '-', '20', '20', '-', '-', '-', '-');
INSERT INTO sujects_info VALUES ('الورشة الفنية', '5', '10', '30', '10', '20', '10', '20', '-', '-', '-', '-', '-');
INSERT INTO sujects_info VALUES ('الورشة الفنية -', '5', '10', '30', '10', '20', '10', '20', '-', '-', '-', '-', '-');
INSERT INTO sujects_info VALUES ('ورشة فنية', '5', '10', '30', '10', '20', '10', '20', '-', '-', '-', '-', '-');
INSERT INTO sujects_info VALUES ('ورشة فنية -', '5', '10', '30', '10', '20', '10', '20', '-', '-', '-', '-', '-');
INSERT INTO sujects_info VALUES ('الفنون', '5', '10', '30', '10', '20', '10', '20', '-', '-', '-', '-', '-');
INSERT INTO sujects_info VALUES ('الفنون -', '5', '10', '30', '10', '20', '10', '20', '-', '-', '-', '-', '-');
INSERT INTO sujects_info VALUES ('فنون', '5', '10', '30', '10', '20', '10', '20', '-', '-', '-', '-', '-');
INSERT INTO sujects_info VALUES ('فنون -', '5', '10', '30', '10', '20', '10', '20', '-', '-', '-', '-', '-');
INSERT INTO sujects_info VALUES ('المواطنة الرقمية -', '1', '10', '10', '20', '-', '20', '40', '-', '-', '-', '-', '-');
INSERT INTO sujects_info VALUES ('مواطنة رقمية', '1', '10', '10', '20', '-', '20', '40', '-', '-', '-', '-', '-');
INSERT INTO sujects_info VALUES ('مواطنة رقمية -', '1', '10', '10', '20', '-', '20', '40', '-', '-', '-', '-', '-');

-- نظام المسارات: المسار العام
INSERT INTO sujects_info VALUES ('علم الأرض والفضاء -', '2', '5', '5', '10', '5', '5', '20', '10', '40', '-', '-', '-');
INSERT INTO sujects_info VALUES ('علوم الأرض والفضاء', '2', '5', '5', '10', '5', '5', '20', '10', '40', '-', '-', '-');
INSERT INTO sujects_info VALUES ('علوم الأرض والفضاء -', '2', '5', '5', '10', '5', '5', '20', '10', '40', '-', '-', '-');
INSERT INTO sujects_info VALUES ('الإحصاء -', '3', '5', '5', '10', '10', '-', '10', '10', '50', '-', '-', '-');
INSERT INTO sujects_info VALUES ('إحصاء', '3', '5', '5', '10', '10', '-', '10', '10', '50', '-', '-', '-');
INSERT INTO sujects_info VALUES ('إحصاء -', '3', '5', '5', '10', '10', '-', '10', '10', '50', '-', '-', '-');
INSERT INTO sujects_info VALUES ('التاريخ', '1', '10', '10', '10', '10', '20', '40', '-', '-', '-', '-', '-');
INSERT INTO sujects_info VALUES ('التاريخ -', '1', '10', '10', '10', '10', '20', '40', '-', '-', '-', '-', '-');
INSERT INTO sujects_info VALUES ('تاريخ -', '1', '10', '10', '10', '10', '20', '40', '-', '-', '-', '-', '-');
INSERT INTO sujects_info VALUES ('الجغرافيا', '1', '10', '10', '10', '10', '20', '40', '-', '-', '-', '-', '-');
INSERT INTO sujects_info VALUES ('الجغرافيا -', '1', '10', '10', '10', '10', '20', '40', '-', '-', '-', '-', '-');
INSERT INTO sujects_info VALUES ('جغرافيا -', '1', '10', '10', '10', '10', '20', '40', '-', '-', '-', '-', '-');
INSERT INTO sujects_info VALUES ('الحديث', '1', '10', '10', '10', '10', '20', '40', '-', '-', '-', '-', '-');
INSERT INTO sujects_info VALUES ('الحديث -', '1', '10', '10', '10', '10', '20', '40', '-', '-', '-', '-', '-');
INSERT INTO sujects_info VALUES ('حديث -', '1', '10', '10', '10', '10', '20', '40', '-', '-', '-', '-', '-');
INSERT INTO sujects_info VALUES ('التوحيد', '1', '10', '10', '10', '10', '20', '40', '-', '-', '-', '-', '-');
INSERT INTO sujects_info VALUES ('التوحيد -', '1', '10', '10', '10', '10', '20', '40', '-', '-', '-', '-', '-');
INSERT INTO sujects_info VALUES ('توحيد -', '1', '10', '10', '10', '10', '20', '40', '-', '-', '-', '-', '-');
INSERT INTO sujects_info VALUES ('الفقه', '1', '10', '10', '10', '10', '20', '40', '-', '-', '-', '-', '-');
INSERT INTO sujects_info VALUES ('الفقه -', '1', '10', '10', '10', '10', '20', '40', '-', '-', '-', '-', '-');
INSERT INTO sujects_info VALUES ('فقه -', '1', '10', '10', '10', '10', '20', '40', '-', '-', '-', '-', '-');
INSERT INTO sujects_info VALUES ('التفسير', '1', '10', '10', '10', '10', '20', '40', '-', '-', '-', '-', '-');
INSERT INTO sujects_info VALUES ('التفسير -', '1', '10', '10', '10', '10', '20', '40', '-', '-', '-', '-', '-');
INSERT INTO sujects_info VALUES ('تفسير -', '1', '10', '10', '10', '10', '20', '40', '-', '-', '-', '-', '-');
INSERT INTO sujects_info VALUES ('علم النفس', '1', '10', '10', '10', '10', '20', '40', '-', '-', '-', '-', '-');
INSERT INTO sujects_info VALUES ('علم النفس -', '1', '10', '10', '10', '10', '20', '40', '-', '-', '-', '-', '-');
INSERT INTO sujects_info VALUES ('علم الاجتماع', '1', '10', '10', '10', '10', '20', '40', '-', '-', '-', '-', '-');
INSERT INTO sujects_info VALUES ('علم الاجتماع -', '1', '10', '10', '10', '10', '20', '40', '-', '-', '-', '-', '-');
INSERT INTO sujects_info VALUES ('الدراسات النفسية والاجتماعية', '1', '10', '10', '10', '10', '20', '40', '-', '-', '-', '-', '-');
INSERT INTO sujects_info VALUES ('الدراسات النفسية والاجتماعية -', '1', '10', '10', '10', '10', '20', '40', '-', '-', '-', '-', '-');
INSERT INTO sujects_info VALUES ('دراسات نفسية واجتماعية', '1', '10', '10', '10', '10', '20', '40', '-', '-', '-', '-', '-');
INSERT INTO sujects_info VALUES ('دراسات نفسية واجتماعية -', '1', '10', '10', '10', '10', '20', '40', '-', '-', '-', '-', '-');
INSERT INTO sujects_info VALUES ('اللياقة والثقافة الصحية', '5', '10', '40', '20', '10', '-', '20', '-', '-', '-', '-', '-');
INSERT INTO sujects_info VALUES ('اللياقة والثقافة الصحية -', '5', '10', '40', '20', '10', '-', '20', '-', '-', '-', '-', '-');
INSERT INTO sujects_info VALUES ('لياقة وثقافة صحية', '5', '10', '40', '20', '10', '-', '20', '-', '-', '-', '-', '-');
INSERT INTO sujects_info VALUES ('لياقة وثقافة صحية -', '5', '10', '40', '20', '10', '-', '20', '-', '-', '-', '-', '-');
INSERT INTO sujects_info VALUES ('التصميم', '5', '10', '30', '10', '20', '10', '20', '-', '-', '-', '-', '-');
INSERT INTO sujects_info VALUES ('التصميم -', '5', '10', '30', '10', '20', '10', '20', '-', '-', '-', '-', '-');
INSERT INTO sujects_info VALUES ('تصميم', '5', '10', '30', '10', '20', '10', '20', '-', '-', '-', '-', '-');
INSERT INTO sujects_info VALUES ('تصميم -', '5', '10', '30', '10', '20', '10', '20', '-', '-', '-', '-', '-');
INSERT INTO sujects_info VALUES ('تربية فنية', '5', '10', '30', '10', '20', '10', '20', '-', '-', '-', '-', '-');
INSERT INTO sujects_info VALUES ('تربية فنية -', '5', '10', '30', '10', '20', '10', '20', '-', '-', '-', '-', '-');
INSERT INTO sujects_info VALUES ('الثقافة الصحية', '5', '10', '30', '10', '20', '10', '20', '-', '-', '-', '-', '-');
INSERT INTO sujects_info VALUES ('الثقافة الصحية -', '5', '10', '30', '10', '20', '10', '20', '-', '-', '-', '-', '-');
INSERT INTO sujects_info VALUES ('ثقافة صحية', '5', '10', '30', '10', '20', '10', '20', '-', '-', '-', '-', '-');
INSERT INTO sujects_info VALUES ('ثقافة صحية -', '5', '10', '30', '10', '20', '10', '20', '-', '-', '-', '-', '-');
INSERT INTO sujects_info VALUES ('التربية الوطنية', '1', '10', '10', '10', '10', '20', '40', '-', '-', '-', '-', '-');
INSERT INTO sujects_info VALUES ('التربية الوطنية -', '1', '10', '10', '10', '10', '20', '40', '-', '-', '-', '-', '-');
INSERT INTO sujects_info VALUES ('تربية وطنية', '1', '10', '10', '10', '10', '20', '40', '-', '-', '-', '-', '-');
INSERT INTO sujects_info VALUES ('تربية وطنية -', '1', '10', '10', '10', '10', '20', '40', '-', '-', '-', '-', '-');

-- نظام المسارات: مسار علوم الحاسب والهندسة
INSERT INTO sujects_info VALUES ('علوم الحاسب -', '4', '10', '5', '15', '10', '5', '15', '20', '20', '-', '-', '-');
INSERT INTO sujects_info VALUES ('مبادئ علوم الحاسب', '4', '10', '5', '15', '10', '5', '15', '20', '20', '-', '-', '-');
INSERT INTO sujects_info VALUES ('مبادئ علوم الحاسب -', '4', '10', '5', '15', '10', '5', '15', '20', '20', '-', '-', '-');
INSERT INTO sujects_info VALUES ('إنترنت الأشياء', '4', '10', '5', '15', '10', '5', '15', '20', '20', '-', '-', '-');
INSERT INTO sujects_info VALUES ('إنترنت الأشياء -', '4', '10', '5', '15', '10', '5', '15', '20', '20', '-', '-', '-');
INSERT INTO sujects_info VALUES ('الذكاء الاصطناعي', '4', '10', '5', '15', '10', '5', '15', '20', '20', '-', '-', '-');
INSERT INTO sujects_info VALUES ('الذكاء الاصطناعي -', '4', '10', '5', '15', '10', '5', '15', '20', '20', '-', '-', '-');
INSERT INTO sujects_info VALUES ('ذكاء اصطناعي', '4', '10', '5', '15', '10', '5', '15', '20', '20', '-', '-', '-');
INSERT INTO sujects_info VALUES ('ذكاء اصطناعي -', '4', '10', '5', '15', '10', '5', '15', '20', '20', '-', '-', '-');
INSERT INTO sujects_info VALUES ('الأمن السيبراني', '4', '10', '5', '15', '10', '5', '15', '20', '20', '-', '-', '-');
INSERT INTO sujects_info VALUES ('الأمن السيبراني -', '4', '10', '5', '15', '10', '5', '15', '20', '20', '-', '-', '-');
INSERT INTO sujects_info VALUES ('أمن سيبراني', '4', '10', '5', '15', '10', '5', '15', '20', '20', '-', '-', '-');
INSERT INTO sujects_info VALUES ('أمن سيبراني -', '4', '10', '5', '15', '10', '5', '15', '20', '20', '-', '-', '-');
INSERT INTO sujects_info VALUES ('هندسة البرمجيات', '4', '10', '5', '15', '10', '5', '15', '20', '20', '-', '-', '-');
INSERT INTO sujects_info VALUES ('هندسة البرمجيات -', '4', '10', '5', '15', '10', '5', '15', '20', '20', '-', '-', '-');
INSERT INTO sujects_info VALUES ('علم البيانات', '4', '10', '5', '15', '10', '5', '15', '20', '20', '-', '-', '-');
INSERT INTO sujects_info VALUES ('علم البيانات -', '4', '10', '5', '15', '10', '5', '15', '20', '20', '-', '-', '-');
INSERT INTO sujects_info VALUES ('التصميم الهندسي', '4', '10', '5', '15', '10', '5', '15', '20', '20', '-', '-', '-');
INSERT INTO sujects_info VALUES ('التصميم الهندسي -', '4', '10', '5', '15', '10', '5', '15', '20', '20', '-', '-', '-');
INSERT INTO sujects_info VALUES ('تصميم هندسي', '4', '10', '5', '15', '10', '5', '15', '20', '20', '-', '-', '-');
INSERT INTO sujects_info VALUES ('تصميم هندسي -', '4', '10', '5', '15', '10', '5', '15', '20', '20', '-', '-', '-');

-- نظام المسارات: مسار الصحة والحياة
INSERT INTO sujects_info VALUES ('مبادئ العلوم الصحية', '2', '5', '5', '10', '5', '5', '20', '10', '40', '-', '-', '-');
INSERT INTO sujects_info VALUES ('مبادئ العلوم الصحية -', '2', '5', '5', '10', '5', '5', '20', '10', '40', '-', '-', '-');
INSERT INTO sujects_info VALUES ('أنظمة جسم الإنسان', '2', '5', '5', '10', '5', '5', '20', '10', '40', '-', '-', '-');
INSERT INTO sujects_info VALUES ('أنظمة جسم الإنسان -', '2', '5', '5', '10', '5', '5', '20', '10', '40', '-', '-', '-');
INSERT INTO sujects_info VALUES ('الرعاية الصحية', '2', '5', '5', '10', '5', '5', '20', '10', '40', '-', '-', '-');
INSERT INTO sujects_info VALUES ('الرعاية الصحية -', '2', '5', '5', '10', '5', '5', '20', '10', '40', '-', '-', '-');
INSERT INTO sujects_info VALUES ('رعاية صحية', '2', '5', '5', '10', '5', '5', '20', '10', '40', '-', '-', '-');
INSERT INTO sujects_info VALUES ('رعاية صحية -', '2', '5', '5', '10', '5', '5', '20', '10', '40', '-', '-', '-');
INSERT INTO sujects_info VALUES ('الكيمياء الحيوية', '2', '5', '5', '10', '5', '5', '20', '10', '40', '-', '-', '-');
INSERT INTO sujects_info VALUES ('الكيمياء الحيوية -', '2', '5', '5', '10', '5', '5', '20', '10', '40', '-', '-', '-');
INSERT INTO sujects_info VALUES ('كيمياء حيوية', '2', '5', '5', '10', '5', '5', '20', '10', '40', '-', '-', '-');
INSERT INTO sujects_info VALUES ('كيمياء حيوية -', '2', '5', '5', '10', '5', '5', '20', '10', '40', '-', '-', '-');
INSERT INTO sujects_info VALUES ('علم الوراثة', '2', '5', '5', '10', '5', '5', '20', '10', '40', '-', '-', '-');
INSERT INTO sujects_info VALUES ('علم الوراثة -', '2', '5', '5', '10', '5', '5', '20', '10', '40', '-', '-', '-');

-- نظام المسارات: مسار إدارة الأعمال
INSERT INTO sujects_info VALUES ('مبادئ الإدارة', '4', '10', '5', '15', '10', '5', '15', '20', '20', '-', '-', '-');
INSERT INTO sujects_info VALUES ('مبادئ الإدارة -', '4', '10', '5', '15', '10', '5', '15', '20', '20', '-', '-', '-');
INSERT INTO sujects_info VALUES ('مبادئ الاقتصاد', '4', '10', '5', '15', '10', '5', '15', '20', '20', '-', '-', '-');
INSERT INTO sujects_info VALUES ('مبادئ الاقتصاد -', '4', '10', '5', '15', '10', '5', '15', '20', '20', '-', '-', '-');
INSERT INTO sujects_info VALUES ('مبادئ التسويق', '4', '10', '5', '15', '10', '5', '15', '20', '20', '-', '-', '-');
INSERT INTO sujects_info VALUES ('مبادئ التسويق -', '4', '10', '5', '15', '10', '5', '15', '20', '20', '-', '-', '-');
INSERT INTO sujects_info VALUES ('مبادئ المحاسبة', '4', '10', '5', '15', '10', '5', '15', '20', '20', '-', '-', '-');
INSERT INTO sujects_info VALUES ('مبادئ المحاسبة -', '4', '10', '5', '15', '10', '5', '15', '20', '20', '-', '-', '-');
INSERT INTO sujects_info VALUES ('المحاسبة المالية', '4', '10', '5', '15', '10', '5', '15', '20', '20', '-', '-', '-');
INSERT INTO sujects_info VALUES ('المحاسبة المالية -', '4', '10', '5', '15', '10', '5', '15', '20', '20', '-', '-', '-');
INSERT INTO sujects_info VALUES ('محاسبة مالية', '4', '10', '5', '15', '10', '5', '15', '20', '20', '-', '-', '-');
INSERT INTO sujects_info VALUES ('محاسبة مالية -', '4', '10', '5', '15', '10', '5', '15', '20', '20', '-', '-', '-');
INSERT INTO sujects_info VALUES ('إدارة الأعمال', '4', '10', '5', '15', '10', '5', '15', '20', '20', '-', '-', '-');
INSERT INTO sujects_info VALUES ('إدارة الأعمال -', '4', '10', '5', '15', '10', '5', '15', '20', '20', '-', '-', '-');
INSERT INTO sujects_info VALUES ('ريادة الأعمال', '4', '10', '5', '15', '10', '5', '15', '20', '20', '-', '-', '-');
INSERT INTO sujects_info VALUES ('ريادة الأعمال -', '4', '10', '5', '15', '10', '5', '15', '20', '20', '-', '-', '-');
INSERT INTO sujects_info VALUES ('صناعة القرار في الأعمال', '4', '10', '5', '15', '10', '5', '15', '20', '20', '-', '-', '-');
INSERT INTO sujects_info VALUES ('صناعة القرار في الأعمال -', '4', '10', '5', '15', '10', '5', '15', '20', '20', '-', '-', '-');
INSERT INTO sujects_info VALUES ('القانون', '1', '10', '10', '10', '10', '20', '40', '-', '-', '-', '-', '-');
INSERT INTO sujects_info VALUES ('القانون -', '1', '10', '10', '10', '10', '20', '40', '-', '-', '-', '-', '-');
INSERT INTO sujects_info VALUES ('قانون', '1', '10', '10', '10', '10', '20', '40', '-', '-', '-', '-', '-');
INSERT INTO sujects_info VALUES ('قانون -', '1', '10', '10', '10', '10', '20', '40', '-', '-', '-', '-', '-');
INSERT INTO sujects_info VALUES ('مبادئ القانون', '1', '10', '10', '10', '10', '20', '40', '-', '-', '-', '-', '-');
INSERT INTO sujects_info VALUES ('مبادئ القانون -', '1', '10', '10', '10', '10', '20', '40', '-', '-', '-', '-', '-');
INSERT INTO sujects_info VALUES ('الاقتصاد', '4', '10', '5', '15', '10', '5', '15', '20', '20', '-', '-', '-');
INSERT INTO sujects_info VALUES ('الاقتصاد -', '4', '10', '5', '15', '10', '5', '15', '20', '20', '-', '-', '-');
INSERT INTO sujects_info VALUES ('اقتصاد', '4', '10', '5', '15', '10', '5', '15', '20', '20', '-', '-', '-');
INSERT INTO sujects_info VALUES ('اقتصاد -', '4', '10', '5', '15', '10', '5', '15', '20', '20', '-', '-', '-');

-- نظام المسارات: المسار الشرعي
INSERT INTO sujects_info VALUES ('التجويد', '7', '10', '10', '5', '5', '5', '5', '10', '10', '10', '15', '15');
INSERT INTO sujects_info VALUES ('التجويد -', '7', '10', '10', '5', '5', '5', '5', '10', '10', '10', '15', '15');
INSERT INTO sujects_info VALUES ('تجويد', '7', '10', '10', '5', '5', '5', '5', '10', '10', '10', '15', '15');
INSERT INTO sujects_info VALUES ('تجويد -', '7', '10', '10', '5', '5', '5', '5', '10', '10', '10', '15', '15');
INSERT INTO sujects_info VALUES ('القراءات', '7', '10', '10', '5', '5', '5', '5', '10', '10', '10', '15', '15');
INSERT INTO sujects_info VALUES ('القراءات -', '7', '10', '10', '5', '5', '5', '5', '10', '10', '10', '15', '15');
INSERT INTO sujects_info VALUES ('قراءات', '7', '10', '10', '5', '5', '5', '5', '10', '10', '10', '15', '15');
INSERT INTO sujects_info VALUES ('قراءات -', '7', '10', '10', '5', '5', '5', '5', '10', '10', '10', '15', '15');
INSERT INTO sujects_info VALUES ('أصول الفقه', '1', '10', '10', '10', '10', '20', '40', '-', '-', '-', '-', '-');
INSERT INTO sujects_info VALUES ('أصول الفقه -', '1', '10', '10', '10', '10', '20', '40', '-', '-', '-', '-', '-');
INSERT INTO sujects_info VALUES ('الفرائض', '1', '10', '10', '10', '10', '20', '40', '-', '-', '-', '-', '-');
INSERT INTO sujects_info VALUES ('الفرائض -', '1', '10', '10', '10', '10', '20', '40', '-', '-', '-', '-', '-');
INSERT INTO sujects_info VALUES ('فرائض', '1', '10', '10', '10', '10', '20', '40', '-', '-', '-', '-', '-');
INSERT INTO sujects_info VALUES ('فرائض -', '1', '10', '10', '10', '10', '20', '40', '-', '-', '-', '-', '-');
INSERT INTO sujects_info VALUES ('مصطلح الحديث', '1', '10', '10', '10', '10', '20', '40', '-', '-', '-', '-', '-');
INSERT INTO sujects_info VALUES ('مصطلح الحديث -', '1', '10', '10', '10', '10', '20', '40', '-', '-', '-', '-', '-');
INSERT INTO sujects_info VALUES ('السيرة النبوية', '1', '10', '10', '10', '10', '20', '40', '-', '-', '-', '-', '-');
INSERT INTO sujects_info VALUES ('السيرة النبوية -', '1', '10', '10', '10', '10', '20', '40', '-', '-', '-', '-', '-');
INSERT INTO sujects_info VALUES ('سيرة نبوية', '1', '10', '10', '10', '10', '20', '40', '-', '-', '-', '-', '-');
INSERT INTO sujects_info VALUES ('سيرة نبوية -', '1', '10', '10', '10', '10', '20', '40', '-', '-', '-', '-', '-');
INSERT INTO sujects_info VALUES ('النحو والصرف', '1', '10', '10', '10', '10', '20', '40', '-', '-', '-', '-', '-');
INSERT INTO sujects_info VALUES ('النحو والصرف -', '1', '10', '10', '10', '10', '20', '40', '-', '-', '-', '-', '-');
INSERT INTO sujects_info VALUES ('نحو وصرف', '1', '10', '10', '10', '10', '20', '40', '-', '-', '-', '-', '-');
INSERT INTO sujects_info VALUES ('نحو وصرف -', '1', '10', '10', '10', '10', '20', '40', '-', '-', '-', '-', '-');
INSERT INTO sujects_info VALUES ('البلاغة', '1', '10', '10', '10', '10', '20', '40', '-', '-', '-', '-', '-');
INSERT INTO sujects_info VALUES ('البلاغة -', '1', '10', '10', '10', '10', '20', '40', '-', '-', '-', '-', '-');
INSERT INTO sujects_info VALUES ('بلاغة', '1', '10', '10', '10', '10', '20', '40', '-', '-', '-', '-', '-');
INSERT INTO sujects_info VALUES ('بلاغة -', '1', '10', '10', '10', '10', '20', '40', '-', '-', '-', '-', '-');
INSERT INTO sujects_info VALUES ('الأدب', '1', '10', '10', '10', '10', '20', '40', '-', '-', '-', '-', '-');
INSERT INTO sujects_info VALUES ('الأدب -', '1', '10', '10', '10', '10', '20', '40', '-', '-', '-', '-', '-');
INSERT INTO sujects_info VALUES ('أدب', '1', '10', '10', '10', '10', '20', '40', '-', '-', '-', '-', '-');
INSERT INTO sujects_info VALUES ('أدب -', '1', '10', '10', '10', '10', '20', '40', '-', '-', '-', '-', '-');
INSERT INTO sujects_info VALUES ('الثقافة الإسلامية', '1', '10', '10', '10', '10', '20', '40', '-', '-', '-', '-', '-');
INSERT INTO sujects_info VALUES ('الثقافة الإسلامية -', '1', '10', '10', '10', '10', '20', '40', '-', '-', '-', '-', '-');
INSERT INTO sujects_info VALUES ('ثقافة إسلامية', '1', '10', '10', '10', '10', '20', '40', '-', '-', '-', '-', '-');
INSERT INTO sujects_info VALUES ('ثقافة إسلامية -', '1', '10', '10', '10', '10', '20', '40', '-', '-', '-', '-', '-');

-- نظام المقررات
INSERT INTO sujects_info VALUES ('القرآن الكريم -', '7', '10', '10', '5', '5', '5', '5', '10', '10', '10', '15', '15');
INSERT INTO sujects_info VALUES ('قرآن كريم', '7', '10', '10', '5', '5', '5', '5', '10', '10', '10', '15', '15');
INSERT INTO sujects_info VALUES ('قرآن كريم -', '7', '10', '10', '5', '5', '5', '5', '10', '10', '10', '15', '15');
INSERT INTO sujects_info VALUES ('اللغة العربية -', '1', '10', '10', '10', '10', '20', '40', '-', '-', '-', '-', '-');
INSERT INTO sujects_info VALUES ('لغة عربية', '1', '10', '10', '10', '10', '20', '40', '-', '-', '-', '-', '-');
INSERT INTO sujects_info VALUES ('لغة عربية -', '1', '10', '10', '10', '10', '20', '40', '-', '-', '-', '-', '-');
INSERT INTO sujects_info VALUES ('حاسب وتقنية معلومات', '4', '10', '5', '15', '10', '5', '15', '20', '20', '-', '-', '-');
INSERT INTO sujects_info VALUES ('حاسب وتقنية معلومات -', '4', '10', '5', '15', '10', '5', '15', '20', '20', '-', '-', '-');
INSERT INTO sujects_info VALUES ('التدريب الميداني', '6', '10', '15', '15', '20', '10', '30', '-', '-', '-', '-', '-');
INSERT INTO sujects_info VALUES ('التدريب الميداني -', '6', '10', '15', '15', '20', '10', '30', '-', '-', '-', '-', '-');
INSERT INTO sujects_info VALUES ('تدريب ميداني', '6', '10', '15', '15', '20', '10', '30', '-', '-', '-', '-', '-');
INSERT INTO sujects_info VALUES ('تدريب ميداني -', '6', '10', '15', '15', '20', '10', '30', '-', '-', '-', '-', '-');
INSERT INTO sujects_info VALUES ('التربية الأسرية', '4', '10', '5', '15', '10', '5', '15', '20', '20', '-', '-', '-');
INSERT INTO sujects_info VALUES ('التربية الأسرية -', '4', '10', '5', '15', '10', '5', '15', '20', '20', '-', '-', '-');
INSERT INTO sujects_info VALUES ('تربية أسرية', '4', '10', '5', '15', '10', '5', '15', '20', '20', '-', '-', '-');
INSERT INTO sujects_info VALUES ('تربية أسرية -', '4', '10', '5', '15', '10', '5', '15', '20', '20', '-', '-', '-');
INSERT INTO sujects_info VALUES ('التربية الصحية والنسوية', '5', '10', '30', '10', '20', '10', '20', '-', '-', '-', '-', '-');
INSERT INTO sujects_info VALUES ('التربية الصحية والنسوية -', '5', '10', '30', '10', '20', '10', '20', '-', '-', '-', '-', '-');
INSERT INTO sujects_info VALUES ('الأرض والفضاء', '2', '5', '5', '10', '5', '5', '20', '10', '40', '-', '-', '-');
INSERT INTO sujects_info VALUES ('الأرض والفضاء -', '2', '5', '5', '10', '5', '5', '20', '10', '40', '-', '-', '-');
INSERT INTO sujects_info VALUES ('أرض وفضاء', '2', '5', '5', '10', '5', '5', '20', '10', '40', '-', '-', '-');
INSERT INTO sujects_info VALUES ('أرض وفضاء -', '2', '5', '5', '10', '5', '5', '20', '10', '40', '-', '-', '-');
INSERT INTO sujects_info VALUES ('الدراسات الأدبية', '1', '10', '10', '10', '10', '20', '40', '-', '-', '-', '-', '-');
INSERT INTO sujects_info VALUES ('الدراسات الأدبية -', '1', '10', '10', '10', '10', '20', '40', '-', '-', '-', '-', '-');
INSERT INTO sujects_info VALUES ('الدراسات البلاغية والنقدية', '1', '10', '10', '10', '10', '20', '40', '-', '-', '-', '-', '-');
INSERT INTO sujects_info VALUES ('الدراسات البلاغية والنقدية -', '1', '10', '10', '10', '10', '20', '40', '-', '-', '-', '-', '-');
INSERT INTO sujects_info VALUES ('الدراسات اللغوية', '1', '10', '10', '10', '10', '20', '40', '-', '-', '-', '-', '-');
INSERT INTO sujects_info VALUES ('الدراسات اللغوية -', '1', '10', '10', '10', '10', '20', '40', '-', '-', '-', '-', '-');
