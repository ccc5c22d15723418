// IniFile: reads and edits INI files (sections in brackets, key=value lines) as
// the Windows profile functions read them, in the encodings this system's files
// come in.
//
// Reading. The file is read once, in the constructor; a missing or unreadable file
// reads as empty, and every lookup then returns its default. Bytes that are valid
// UTF-8 (with or without a byte-order mark) are read as UTF-8; anything else is
// read as GBK, or as Big5 when the caller names code page 950. Bytes that fit
// neither raise EncodingError naming the file: a damaged profile is reported, not
// half read. The path may be in the system's notation ("C:\...\x.ini",
// "/opt/kvt\KeelsonC.ini"); it is mapped through WindowsPath.
//
// Syntax, as Windows reads it: lines are trimmed; ";" starts a comment line only at
// the start of a line ("a=b ;c" has the value "b ;c"); a value enclosed in matching
// quotes loses them; section and key names compare without regard to case; the
// first section of a name and the first key of a name win; lines before the first
// section and lines without "=" are kept but never read.
//
// Writing. writeString, deleteKey and eraseSection change the document in memory;
// save() writes it back in the encoding it was read in (new files in UTF-8), keeping
// comments and untouched lines as they were, and replaces the file atomically. Names
// and values that would break the line structure are refused with
// std::invalid_argument. Not thread-safe; one object per use.
//
// A file read again with the same bytes shares the document parsed the time
// before (a form's start reads its profiles many times); the bytes are read
// every time, so an edited file is always parsed afresh. Objects on different
// threads may share a document: it is copied before one of them changes it.
#pragma once

#include "platform/system/TextCodec.h"

#include <QString>
#include <QStringList>
#include <memory>

namespace kv {

class IniFile {
public:
    explicit IniFile(const QString& filePath, int legacyCodePage = 936);
    ~IniFile();
    IniFile(IniFile&&) noexcept;
    IniFile& operator=(IniFile&&) noexcept;

    QString filePath() const;           // the POSIX path actually read
    bool fileExisted() const;
    TextEncoding encoding() const;      // what the file was read as (UTF-8 for a new file)

    QString readString(const QString& section, const QString& key, const QString& defaultValue = {}) const;
    // Decimal, or hexadecimal with "0x" or "$"; anything else gives the default.
    int readInteger(const QString& section, const QString& key, int defaultValue) const;
    bool sectionExists(const QString& section) const;
    bool keyExists(const QString& section, const QString& key) const;
    QStringList sections() const;
    QStringList readSection(const QString& section) const;          // key names, in file order
    QStringList readSectionValues(const QString& section) const;    // "key=value", in file order

    void writeString(const QString& section, const QString& key, const QString& value);
    void writeInteger(const QString& section, const QString& key, int value);
    void deleteKey(const QString& section, const QString& key);
    void eraseSection(const QString& section);

    // Writes the document atomically. False, with errorString(), when the file cannot
    // be written; raises EncodingError when a text has no form in the file's encoding.
    bool save();
    QString errorString() const;

    struct Document;   // the parsed file; public for the reading cache in IniFile.cpp

private:
    Document& writable();

    std::shared_ptr<Document> document_;
};

} // namespace kv
