#pragma once

#include "core/language/LanguageTables.h"

#include <QString>
#include <QXmlStreamReader>

// Reads the company records of Net.xml: the root "Profile" holds one section
// per dialog; only "English" sections are read, every other one is passed
// over with all its content.
class NetXmlLabelsReader
{
public:
    // Appends one record per complete "English" section (one whose
    // "CompanyWeben" was read) to `records`. A missing file adds nothing; a
    // wrong root or an element text holding child elements ends the reading,
    // keeping the records completed before.
    void Read(const QString &path, CompanyInfo &records);

    // Why the last Read stopped early ("Not a labels file" for a wrong root);
    // empty when it read to the end or found no file.
    QString ErrorString() const { return error; }

private:
    void ReadNetXmlProfile(CompanyInfo &records);
    void ReadNetXmlCompany(CompanyInfo &records);
    void SkipNetXmlElement();

    QXmlStreamReader xml;
    QString error;
};
