/*
 * Pulls the company records out of Net.xml with one stream reader that the methods share and move
 * forward. Read finds the root, ReadNetXmlProfile goes through its sections and ReadNetXmlCompany
 * collects the texts of one. Unless the input ends or fails, the nested methods start on a start
 * element and leave the reader one token past its end element. ReadNetXmlProfile relies on this:
 * it tests the current token before it reads on.
 */
#include "core/language/NetXmlLabelsReader.h"

#include <QFile>
#include <QStringList>

namespace {

const QStringList companyElements = {QStringLiteral("CompanyName"), QStringLiteral("CompanyNameCn"),
                                     QStringLiteral("CompanyWebcn"), QStringLiteral("CompanyWeben")};

} // namespace

void NetXmlLabelsReader::Read(const QString &path, CompanyInfo &records)
{
    error.clear();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return;

    xml.setDevice(&file);
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        // Raising an error makes atEnd() true, so a wrong root also ends this loop.
        if (xml.name() == QLatin1String("Profile"))
            ReadNetXmlProfile(records);
        else
            xml.raiseError(QStringLiteral("Not a labels file"));
    }
    // Taken before clear(), which resets the error and detaches the reader from the local file.
    error = xml.hasError() ? xml.errorString() : QString();
    xml.clear();
}

void NetXmlLabelsReader::ReadNetXmlProfile(CompanyInfo &records)
{
    xml.readNext();
    while (!xml.atEnd()) {
        if (xml.isEndElement()) {
            xml.readNext();
            return;
        }
        if (xml.isStartElement()) {
            if (xml.name() == QLatin1String("English"))
                ReadNetXmlCompany(records);
            else
                SkipNetXmlElement();
        } else {
            xml.readNext();
        }
    }
}

void NetXmlLabelsReader::ReadNetXmlCompany(CompanyInfo &records)
{
    QStringList record;
    xml.readNext();
    while (!xml.atEnd()) {
        if (xml.isEndElement()) {
            xml.readNext();
            return;
        }
        if (!xml.isStartElement()) {
            xml.readNext();
            continue;
        }
        const QString name = xml.name().toString();
        if (!companyElements.contains(name)) {
            SkipNetXmlElement();
            continue;
        }
        const QString text = xml.readElementText();
        // A text holding child elements fails the reader; that record is not kept.
        if (xml.hasError())
            return;
        record.append(text);
        if (name == QLatin1String("CompanyWeben"))
            records.append(record);
        // readElementText stops on the element's own end tag. Left there, the loop would take it
        // for the end of the section and lose the items after it.
        if (xml.isEndElement())
            xml.readNext();
    }
}

// Counts its depth rather than recursing, so that deep nesting cannot
// exhaust the stack.
void NetXmlLabelsReader::SkipNetXmlElement()
{
    // Starts at 1 for the element the reader stands on. With one child the depth goes 1, 2, 1, 0,
    // and the reader has then already moved past the outer end tag.
    int depth = 1;
    xml.readNext();
    while (!xml.atEnd()) {
        if (xml.isEndElement()) {
            xml.readNext();
            if (--depth == 0)
                return;
        } else {
            if (xml.isStartElement())
                ++depth;
            xml.readNext();
        }
    }
}
