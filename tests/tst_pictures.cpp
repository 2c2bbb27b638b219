/*
 * Reads the program's sources as text and checks the pictures they name against the built Picture
 * folder. Scan blanks the comments of a source file, matches the calls that load pictures and
 * fills two lists: uses, which must exist as files, and strays, which must be empty. Names put
 * together at run time leave no literal to match, so a table kept by hand adds them. A second test
 * starts from the manifest lines instead and compares each picture's size with its line. Both need
 * the pictures generated beforehand under ProgramFolder::Built().
 */
#include <QDirIterator>
#include <QRegularExpression>
#include <QTest>

#include "ProgramFolder.h"
#include "widgets/ComboBoxStyle.h"

#include <QImage>

// Every picture the program loads exists in the generated Picture tree.
namespace {

// Pictures whose names are put together at run time, so no literal names
// them: list every name they can take, as {page folder, file name}.
const QVector<QPair<QString, QString>> composedPictures = {
    // Device cards: "OnLine" / "DisOnlin" + picture index 0 or 1.
    {"DialogChange", "OnLine0.png"},
    {"DialogChange", "OnLine1.png"},
    {"DialogChange", "DisOnlin0.png"},
    {"DialogChange", "DisOnlin1.png"},
    // Model pictures of the summary and button pages: "mouse" + index.
    {"Buttoninterface", "mouse0.png"},
    {"Buttoninterface", "mouse1.png"},
    // Preset colours of the light panels: "Color" + letter A to N.
    {"Light", "ColorA.png"}, {"Light", "ColorB.png"}, {"Light", "ColorC.png"}, {"Light", "ColorD.png"},
    {"Light", "ColorE.png"}, {"Light", "ColorF.png"}, {"Light", "ColorG.png"}, {"Light", "ColorH.png"},
    {"Light", "ColorI.png"}, {"Light", "ColorJ.png"}, {"Light", "ColorK.png"}, {"Light", "ColorL.png"},
    {"Light", "ColorM.png"}, {"Light", "ColorN.png"},
    {"ScreeInfo", "ColorA.png"}, {"ScreeInfo", "ColorB.png"}, {"ScreeInfo", "ColorC.png"}, {"ScreeInfo", "ColorD.png"},
    {"ScreeInfo", "ColorE.png"}, {"ScreeInfo", "ColorF.png"}, {"ScreeInfo", "ColorG.png"}, {"ScreeInfo", "ColorH.png"},
    {"ScreeInfo", "ColorI.png"}, {"ScreeInfo", "ColorJ.png"}, {"ScreeInfo", "ColorK.png"}, {"ScreeInfo", "ColorL.png"},
    {"ScreeInfo", "ColorM.png"}, {"ScreeInfo", "ColorN.png"},
};

// Relative to the source root. The iterator in Scan does not descend into subfolders, so a nested
// folder needs an entry of its own, and a folder left out here is checked for neither uses nor
// strays.
const QStringList scannedFolders = {"app", "core", "shell", "widgets", "sensor", "buttons",
                                    "macro", "lighting", "settings", "advanced"};

struct PictureUse
{
    QString page;
    QString name;
    // "folder/file:line" of the call, or "composed" for an entry of the table above; it goes into
    // the failure message.
    QString where;
};

// Comments blanked out (string literals kept), so examples in comments count
// neither as uses nor as strays. Offsets stay those of the original text.
QString WithoutComments(const QString &source)
{
    QString out = source;
    enum { Code, String, Character, LineComment, BlockComment } state = Code;
    for (int i = 0; i < out.size(); ++i) {
        const QChar c = out.at(i);
        const QChar next = i + 1 < out.size() ? out.at(i + 1) : QChar();
        switch (state) {
        case Code:
            if (c == '"') state = String;
            else if (c == '\'') state = Character;
            else if (c == '/' && next == '/') { state = LineComment; out[i] = ' '; }
            else if (c == '/' && next == '*') { state = BlockComment; out[i] = ' '; }
            break;
        case String:
        case Character:
            // The character after a backslash is skipped, so an escaped quote does not end the
            // literal and a "//" later in the same string is not taken for a comment.
            if (c == '\\') ++i;
            else if ((state == String && c == '"') || (state == Character && c == '\'')) state = Code;
            break;
        case LineComment:
            if (c == '\n') state = Code;
            else out[i] = ' ';
            break;
        case BlockComment:
            // Both characters of the end mark are consumed at once, so its slash cannot open
            // another comment. Newlines inside the comment stay, which keeps LineOf right for the
            // text after it.
            if (c == '*' && next == '/') { out[i] = ' '; out[i + 1] = ' '; ++i; state = Code; }
            else if (c != '\n') out[i] = ' ';
            break;
        }
    }
    return out;
}

int LineOf(const QString &text, int offset)
{
    return text.leftRef(offset).count('\n') + 1;
}

// Collects the Pictures::Path/Url calls; every other ".png" literal with a
// fixed name is a picture loaded past the helper, which the scan cannot check.
void Scan(QVector<PictureUse> *uses, QStringList *strays)
{
    // One string literal, bare or wrapped, with its text as the single capture group. The call
    // pattern holds it twice, so group 1 there is the page and group 2 the file name.
    static const QString literal = QStringLiteral(
        "(?:QStringLiteral\\s*\\(\\s*|QLatin1String\\s*\\(\\s*)?\"([^\"]*)\"\\s*\\)?");
    static const QRegularExpression call(
        QStringLiteral("Pictures::(?:Path|Url)\\s*\\(\\s*") + literal + QStringLiteral("\\s*,\\s*") + literal);
    // The shared drop-down style takes its pictures from the folder it is given.
    static const QRegularExpression comboStyle(
        QStringLiteral("ApplyComboBoxStyle\\s*\\([^,;]*,\\s*") + literal + QStringLiteral("\\s*\\)"));
    static const QRegularExpression pngLiteral(QStringLiteral("\"([^\"\\\\]*\\.png)\""),
                                               QRegularExpression::CaseInsensitiveOption);

    for (const QString &folder : scannedFolders) {
        QDirIterator files(QStringLiteral(VELTRANE_SOURCE_DIR "/") + folder, {"*.cpp", "*.h"}, QDir::Files);
        while (files.hasNext()) {
            QFile file(files.next());
            // A failed QVERIFY returns from Scan alone; the failure is recorded and the calling
            // test goes on with the lists as far as they were filled.
            QVERIFY(file.open(QIODevice::ReadOnly));
            const QString text = WithoutComments(QString::fromUtf8(file.readAll()));
            const QString shortName = folder + '/' + files.fileName();

            // Offsets of file names already matched in a call. Both patterns capture from just
            // after the opening quote, so the same literal has the same offset in the .png search
            // below and is not reported as a stray.
            QSet<int> namedAt;
            for (auto match = call.globalMatch(text); match.hasNext();) {
                const auto m = match.next();
                uses->append({m.captured(1), m.captured(2),
                              QString("%1:%2").arg(shortName).arg(LineOf(text, m.capturedStart()))});
                namedAt.insert(m.capturedStart(2));
            }
            for (auto match = comboStyle.globalMatch(text); match.hasNext();) {
                const auto m = match.next();
                // The call names just the page folder, so one call stands for a use of each
                // drop-down picture in that folder.
                for (const QString &name : ComboBoxPictureNames())
                    uses->append({m.captured(1), name,
                                  QString("%1:%2").arg(shortName).arg(LineOf(text, m.capturedStart()))});
            }
            // The style's own source names its pictures without a page, which would look like
            // strays; their use is recorded where the style is applied.
            const bool comboStyleSource = shortName == QLatin1String("widgets/ComboBoxStyle.cpp");
            for (auto match = pngLiteral.globalMatch(text); match.hasNext();) {
                const auto m = match.next();
                const QString name = m.captured(1);
                if (comboStyleSource && ComboBoxPictureNames().contains(name))
                    continue;
                // A name with a "%" placeholder, or a bare ".png" joined to other text, is part of
                // a name. It cannot be looked up here; the names it can form belong in
                // composedPictures.
                const bool composed = name.contains('%') || name.compare(".png", Qt::CaseInsensitive) == 0;
                if (!namedAt.contains(m.capturedStart(1)) && !composed)
                    strays->append(QString("%1:%2: \"%3\"").arg(shortName).arg(LineOf(text, m.capturedStart())).arg(name));
            }
        }
    }
}

QString PictureFile(const QString &page, const QString &name)
{
    return ProgramFolder::Built() + "/Picture/" + page + '/' + name;
}

} // namespace

class TestPictures : public QObject
{
    Q_OBJECT

private slots:
    void everyLoadedPictureExists()
    {
        QVector<PictureUse> uses;
        QStringList strays;
        Scan(&uses, &strays);
        QVERIFY2(strays.isEmpty(), qPrintable("load these through Pictures::Path: " + strays.join("; ")));
        // Checked before the composed names are added, since those would hide a scan that matched
        // nothing.
        QVERIFY(!uses.isEmpty());
        for (const auto &composed : composedPictures)
            uses.append({composed.first, composed.second, "composed"});

        // Gathered first and reported together, so one run names all the missing pictures.
        QStringList missing;
        for (const PictureUse &use : uses) {
            if (!QFileInfo(PictureFile(use.page, use.name)).isFile())
                missing << use.where + ": " + use.page + '/' + use.name;
        }
        QVERIFY2(missing.isEmpty(), qPrintable("not generated: " + missing.join("; ")));
    }

    // Each manifest line is a readable picture of the size it gives, including
    // names that differ only in letter case.
    void manifestPicturesAreDrawn()
    {
        QDirIterator manifests(VELTRANE_SOURCE_DIR "/tools/picgen/manifest", {"*.txt"}, QDir::Files);
        int count = 0;
        while (manifests.hasNext()) {
            QFile manifest(manifests.next());
            QVERIFY(manifest.open(QIODevice::ReadOnly | QIODevice::Text));
            // The manifest's base name is the page folder: the lines of Light.txt describe
            // pictures in Picture/Light.
            const QString page = QFileInfo(manifest.fileName()).completeBaseName();
            while (!manifest.atEnd()) {
                const QString line = QString::fromUtf8(manifest.readLine()).trimmed();
                if (line.isEmpty() || line.startsWith('#'))
                    continue;
                // The first three fields are name, width and height: "A.png 20 12 ..." must load
                // as a picture of 20 by 12 pixels. The fields after them are not looked at here.
                const QStringList fields = line.split(QRegularExpression("\\s+"));
                const QImage image(PictureFile(page, fields.at(0)));
                QVERIFY2(!image.isNull(), qPrintable(page + '/' + fields.at(0)));
                QCOMPARE(image.size(), QSize(fields.at(1).toInt(), fields.at(2).toInt()));
                ++count;
            }
        }
        QVERIFY(count > 0);
        QVERIFY(QFileInfo(PictureFile("WarningDialog", "ConFirm.png")).isFile());
        QVERIFY(QFileInfo(PictureFile("WarningDialog", "Confirm.png")).isFile());
    }
};

QTEST_MAIN(TestPictures)
#include "tst_pictures.moc"
