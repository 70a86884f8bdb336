// The translation catalogues: complete for every text the code marks (natively, against what lupdate
// extracts from app/), and the compiled English file gives the texts the program is known by.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMap>
#include <QRegularExpression>
#include <QSet>
#include <QTest>
#include <QTranslator>
#include <QXmlStreamReader>

namespace {

// Two separate checks work on the translations. The first reads .ts files into maps keyed by
// context and source text, one for the texts extracted from the code and one for all catalogue
// files of a language, then compares the keys in both directions and inspects each catalogue
// entry. It is built only when KIVREL_EXTRACTED_TS is defined. The second asks the compiled
// English file for each listed text directly, without installing it in the application.
struct Message {
    QString translation;
    bool finished = true;
};

// (context, source) -> message of one .ts file.
using Catalogue = QMap<std::pair<QString, QString>, Message>;

// Adds to the map without clearing it, so several files can be merged; for a key that occurs
// twice, the message read last stays. After a parse error the entries read so far remain in the
// map and the result is false.
bool readCatalogue(const QString& path, Catalogue& into) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    QXmlStreamReader xml(&file);
    // The context is named once, ahead of its messages, so it is kept from one message to the
    // next.
    QString context, source;
    Message message;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            if (xml.name() == QLatin1String("name"))
                context = xml.readElementText();
            else if (xml.name() == QLatin1String("source"))
                source = xml.readElementText();
            else if (xml.name() == QLatin1String("translation")) {
                // The attribute has to be read first, since readElementText() moves the reader on
                // to the closing tag. Any type value, such as "unfinished", marks the message as
                // not finished.
                message.finished = xml.attributes().value(QLatin1String("type")).isEmpty();
                message.translation = xml.readElementText();
            }
        } else if (xml.isEndElement() && xml.name() == QLatin1String("message")) {
            into.insert({context, source}, message);
            // Without the reset, a message that has no translation element would inherit the
            // previous one's text.
            message = {};
        }
    }
    // The loop also ends at a parse error, so this tells a broken file from one read to its end.
    return !xml.hasError();
}

// A set ignores order and repetition, so a translation may move its markers around. Only one digit
// is matched: "%10" counts as "%1".
QSet<QString> placeholders(const QString& text) {
    QSet<QString> found;
    static const QRegularExpression marker(QStringLiteral("%\\d"));
    for (auto it = marker.globalMatch(text); it.hasNext();)
        found.insert(it.next().captured());
    return found;
}

}  // namespace

class TranslationsTest : public QObject {
    Q_OBJECT

  private slots:
#ifdef KIVREL_EXTRACTED_TS
    void cataloguesCoverEveryMarkedText_data() {
        QTest::addColumn<QString>("language");
        QTest::newRow("English") << "en";
        QTest::newRow("Japanese") << "ja";
    }

    void cataloguesCoverEveryMarkedText() {
        QFETCH(QString, language);
        Catalogue marked;
        QVERIFY(readCatalogue(QStringLiteral(KIVREL_EXTRACTED_TS), marked));
        // With no extracted messages, the first loop below would pass without checking anything.
        QVERIFY(!marked.isEmpty());

        Catalogue catalogue;
        const QDir folder(QStringLiteral(KIVREL_TRANSLATIONS_DIR));
        const QStringList files = folder.entryList({QStringLiteral("*_%1.ts").arg(language)}, QDir::Files);
        QVERIFY(!files.isEmpty());
        for (const QString& name : files)
            QVERIFY2(readCatalogue(folder.filePath(name), catalogue), qPrintable(name));

        // The first failed check ends the row, so one missing text is reported per run and
        // language.
        for (auto it = marked.cbegin(); it != marked.cend(); ++it)
            QVERIFY2(catalogue.contains(it.key()),
                     qPrintable(QStringLiteral("missing: %1 / %2").arg(it.key().first, it.key().second)));
        // The opposite direction finds entries whose source text is no longer marked in the code.
        for (auto it = catalogue.cbegin(); it != catalogue.cend(); ++it) {
            // Both values go into a single arg() call, which replaces the markers in one pass; a
            // "%1" inside the source text therefore stays as it is.
            const QString where = QStringLiteral("%1 / %2").arg(it.key().first, it.key().second);
            QVERIFY2(marked.contains(it.key()), qPrintable(QStringLiteral("not in the code: ") + where));
            QVERIFY2(it->finished && !it->translation.isEmpty(),
                     qPrintable(QStringLiteral("untranslated: ") + where));
            QVERIFY2(placeholders(it->translation) == placeholders(it.key().second),
                     qPrintable(QStringLiteral("placeholders differ: ") + where));
        }
    }
#endif

    void englishTexts_data() {
        QTest::addColumn<QString>("context");
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("english");
        const auto row = [](const char* context, const char* source, const char* english) {
            // The texts are arguments and not part of the format, so a "%1" in them is harmless.
            // The context keeps the row names apart: "TaskDialog: Cancel" and "CompressDialog:
            // Cancel".
            QTest::addRow("%s: %s", context, english)
                << QString::fromUtf8(context) << QString::fromUtf8(source) << QString::fromUtf8(english);
        };
        row("TaskDialog", "준비 중...", "Preparing...");
        row("TaskDialog", "취소", "Cancel");
        row("TaskDialog", "취소하는 중...", "Canceling...");
        row("TaskDialog", " · %1 MB/s · 남은 시간 %2초", " · %1 MB/s · %2s left");
        row("CompressDialog", "새 압축", "New Archive");
        row("CompressDialog", "압축할 항목", "Items to Compress");
        row("CompressDialog", "파일 추가", "Add Files");
        row("CompressDialog", "폴더 추가", "Add Folder");
        row("CompressDialog", "선택 항목 제거", "Remove Selected");
        row("CompressDialog", "압축할 파일 선택", "Select Files to Compress");
        row("CompressDialog", "압축할 폴더 선택", "Select Folder to Compress");
        row("CompressDialog", "설정", "Settings");
        row("CompressDialog", "저장 위치", "Save To");
        row("CompressDialog", "찾아보기", "Browse");
        row("CompressDialog", "압축 파일 저장", "Save Archive");
        // In a file filter only the names are translated; the patterns in parentheses and the ";;"
        // separators must stay the same.
        row("CompressDialog", "키브렌 (*.kiv);;ZIP (*.zip);;7-Zip (*.7z)",
            "Kivrel (*.kiv);;ZIP (*.zip);;7-Zip (*.7z)");
        row("CompressDialog", "포맷", "Format");
        row("CompressDialog", "키브렌 (.kiv)", "Kivrel (.kiv)");
        row("CompressDialog", "고속 (zstd) - 속도 우선", "Fast (zstd) - speed first");
        row("CompressDialog", "최대 압축 (lzma2) - 크기 우선", "Maximum (lzma2) - size first");
        row("CompressDialog", "저장만 (무압축)", "Store only (no compression)");
        row("CompressDialog", "모드", "Mode");
        row("CompressDialog", "압축 레벨", "Compression Level");
        row("CompressDialog", "기본", "Default");
        row("CompressDialog", "암호", "Password");
        row("CompressDialog", "비워두면 암호화 없음", "Leave empty for no encryption");
        row("CompressDialog", "파일 목록까지 암호화 (파일명 숨김)", "Encrypt file list too (hide filenames)");
        row("CompressDialog", "분할 크기", "Split Size");
        row("CompressDialog", "분할 없음", "No split");
        row("CompressDialog", "압축", "Compress");
        row("CompressDialog", "취소", "Cancel");
        row("CompressDialog", "키브렌", "Kivrel");
        row("CompressDialog", "압축할 항목을 추가하세요.", "Add items to compress.");
        row("CompressDialog", "저장 위치를 입력하세요.", "Enter a save location.");
        row("CompressDialog", "파일명 숨김을 쓰려면 암호가 필요합니다.",
            "Hiding filenames requires a password.");
    }

    void englishTexts() {
        QFETCH(QString, context);
        QFETCH(QString, source);
        QFETCH(QString, english);
        QTranslator translator;
        // load() also tries the name with ".qm" appended.
        QVERIFY(translator.load(QStringLiteral(":/i18n/kivrel_en")));
        // Asked directly, the translator returns an empty string for an unknown text, where tr()
        // would fall back to the source, so a missing entry fails the comparison. The temporary
        // byte arrays live until the call is over, which keeps both pointers valid.
        QCOMPARE(translator.translate(context.toUtf8().constData(), source.toUtf8().constData()), english);
    }
};

QTEST_MAIN(TranslationsTest)
#include "translations_test.moc"
