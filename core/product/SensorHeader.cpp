#include "core/product/SensorHeader.h"

#include <QFile>

#include "core/files/AppPaths.h"

QStringList sensorDefineNames;
QList<qint32> sensorDefineValues;

namespace {

const QChar tab(u'\t');
const QString lineFeed = QStringLiteral("\n");

qint32 ReadNumber(const QString &text, int base)
{
    bool ok = false;
    const qint32 value = text.trimmed().toInt(&ok, base);
    return ok ? value : 0;
}

// Hexadecimal when the text holds "0x", decimal otherwise.
qint32 ReadHexOrDecimal(const QString &text)
{
    return ReadNumber(text, text.contains(QLatin1String("0x")) ? 16 : 10);
}

void AppendDefine(const QString &name, qint32 value)
{
    sensorDefineNames.append(name);
    sensorDefineValues.append(value);
}

// "#define SUPPORT_<feature>\t<sensors>\n"; the token before it is not
// examined. True when token names a feature, whether or not it was usable.
bool ReadFeatureLine(const QString &token, SensorSupportTexts &supportTexts)
{
    for (const QString &key : SensorSupportTexts::Keys()) {
        if (!token.contains(key))
            continue;
        const QStringList pieces = token.split(tab, Qt::SkipEmptyParts);
        if (pieces.size() >= 2)
            supportTexts.SetText(key, QString(pieces.at(1)).remove(lineFeed));
        return true;
    }
    return false;
}

// "#define <name>\t<value>\n": taken only with its line end, so a last line
// without one is not. A name without a value is no definition.
void ReadTwoTokenDefine(const QString &token)
{
    const QStringList pieces = token.split(tab, Qt::SkipEmptyParts);
    if (pieces.size() < 2 || !pieces.at(1).contains(lineFeed))
        return;
    const QString value = QString(pieces.at(1)).remove(lineFeed);
    if (value.trimmed().isEmpty())
        return;
    AppendDefine(pieces.at(0), ReadHexOrDecimal(value));
}

// "<any> <name>\t<value> //comment" (value decimal) or
// "<any> <name> <value>\n" (value hexadecimal with "0x").
void ReadThreeTokenDefine(const QString &nameToken, const QString &last)
{
    if (!last.contains(QLatin1String("//")) && !last.contains(lineFeed))
        return;
    const QStringList pieces = nameToken.split(tab, Qt::SkipEmptyParts);
    if (pieces.size() == 2)
        AppendDefine(pieces.at(0), ReadNumber(pieces.at(1), 10));
    else if (pieces.size() == 1)
        AppendDefine(pieces.at(0), ReadHexOrDecimal(last));
}

} // namespace

const QStringList &SensorSupportTexts::Keys()
{
    static const QStringList keys = {supportSensorModeSel, supportLodCal,     supportLod07mm,    supportRipple,
                                     supportFixLine,       supportMotionSync, supportMousepadCal};
    return keys;
}

QStringList SensorSupportTexts::EmptyTexts()
{
    QStringList texts;
    for (int i = 0; i < Keys().size(); ++i)
        texts.append(QString());
    return texts;
}

QString SensorSupportTexts::Text(const QString &key) const
{
    const int index = Keys().indexOf(key);
    return index < 0 ? QString() : texts.at(index);
}

void SensorSupportTexts::SetText(const QString &key, const QString &text)
{
    const int index = Keys().indexOf(key);
    if (index >= 0)
        texts[index] = text;
}

bool SensorSupportTexts::Supports(const QString &key, const QString &sensor) const
{
    return Text(key).contains(sensor);
}

QString SensorHeaderPath()
{
    return AppPaths::ProgramDir() + QStringLiteral("/driver_sensor.h");
}

namespace {

void ParseSensorHeaderLines(const QString &path, SensorSupportTexts &supportTexts, bool appendDefines)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return;
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine());
        const QStringList tokens = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (tokens.size() == 2) {
            if (!ReadFeatureLine(tokens.at(1), supportTexts) && tokens.at(0) == QLatin1String("#define")
                && appendDefines)
                ReadTwoTokenDefine(tokens.at(1));
        } else if (tokens.size() == 3 && appendDefines) {
            ReadThreeTokenDefine(tokens.at(1), tokens.at(2));
        }
    }
}

} // namespace

void ParseSensorHeader(const QString &path, SensorSupportTexts &supportTexts)
{
    ParseSensorHeaderLines(path, supportTexts, true);
}

void ParseSensorHeader(SensorSupportTexts &supportTexts)
{
    // The sensor page is built anew with each device frame: the definitions
    // are read once a run, the feature lines for each page.
    ParseSensorHeaderLines(SensorHeaderPath(), supportTexts, sensorDefineNames.isEmpty());
}

void ClearSensorDefines()
{
    sensorDefineNames.clear();
    sensorDefineValues.clear();
}
