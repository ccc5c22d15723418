// GridViewFile: a form's saved field layouts ("views"): for every data set of
// the form's data module, each field's position, display width and, for
// numeric fields, display format, kept in an INI file "<program id>C.ugs".
//
// The files live in the folder the client profile names ("GridViewDataPath" of
// section "Client Components", default the client folder's "c_Data\"): a common
// file in the folder itself and one per user in a subfolder named by the user
// id. Save writes the user's file (creating its folder) and replaces it
// atomically; Load reads the user's file when it exists, else the common one.
//
// One section per data set, named by the data set, or "<page>_<name>" for a
// result data set ("CDSBODY" in its name) of a given page. One key per field:
// "index;width" or "index;width;display format". Loading skips whatever it
// cannot use and leaves those fields as they are: a key naming no field of the
// data set (a field that is gone), a value whose index or width is not a number,
// an index outside the data set's fields. A file that cannot be read or written
// raises nothing here: Load leaves the layout alone, Save returns false with the
// reason in errorString().
#pragma once

#include <QList>
#include <QString>

class TClientDataSet;

namespace kv {

class GridViewFile {
public:
    // folder: in the system's notation; userId and programId name the files.
    GridViewFile(const QString& folder, const QString& userId, const QString& programId);

    // The folder the client profile names; empty without a client installation.
    static QString ProfileFolder();
    // The section of a data set; page < 0 means no page.
    static QString SectionOf(const QString& dataSetName, int page = -1);

    QString UserFilePath() const;
    QString CommonFilePath() const;

    bool Save(const QList<TClientDataSet*>& dataSets, int page = -1);
    void Load(const QList<TClientDataSet*>& dataSets, int page = -1) const;
    QString errorString() const { return error_; }

private:
    QString folder_;
    QString userId_;
    QString fileName_;
    QString error_;
};

} // namespace kv
