// TUserDefIni: the default print format a user chose on this machine, per
// program and report, kept in "UserDef.ini" in the client folder, section
// "VoucherFormatDef".
//
// A key is the program part, "_" and the report part, with every "=" of the
// report part written as "$EQUAL$" so the line stays one key and one value; the
// value is the name of the format. GetDefault answers "<New>" when nothing is
// stored (also when the file is missing). SetDefault with the name "<New>" (in
// any letter case) removes the key instead.
//
// Writing replaces the file atomically (kv::IniFile) and reloads it; a write that
// fails answers false and leaves the file as it was. A file that cannot be decoded
// raises kv::EncodingError. A plain object on the user-interface thread.
#pragma once

#include <QString>
#include <QStringList>

class TUserDefIni {
public:
    static constexpr const char* FileName = "UserDef.ini";
    static constexpr const char* Section = "VoucherFormatDef";
    static constexpr const char* NoDefault = "<New>";

    // `clientFolder` in the profile's notation; a "\" is added when it lacks one.
    explicit TUserDefIni(const QString& clientFolder);

    QString FilePath() const { return filePath_; }
    // The section's lines, "key=value", in file order.
    QStringList Lines() const { return lines_; }
    void Load();

    QString GetDefault(const QString& program, const QString& report) const;
    bool SetDefault(const QString& program, const QString& report, const QString& name);
    bool ClearDefault(const QString& program, const QString& report);

    static QString KeyOf(const QString& program, const QString& report);

private:
    QString filePath_;
    QStringList lines_;
};
