// QbeCommands: the scripted-session commands of the query-by-example dialog and
// its schemes, and the texts the supplier list was last asked for:
//   qbe add FIELD OPERATOR VALUE LOGIC   a grid row by display label and operator
//                                        caption; LOGIC (AND or OR) is the last word,
//                                        VALUE everything between (possibly empty)
//   qbe sort FIELD [desc]                a sort field picked on the advanced page
//   qbe limit N                          the row limit typed into its combo
//   qbe memo TEXT                        the free-hand condition of the advanced page
//   qbe ok | qbe cancel                  the dialog's buttons
//   scheme save NAME                     NAME typed into the save button's name
//                                        dialog and confirmed (its checks and
//                                        questions as they come)
//   scheme rename OLD NEW                the scheme's caption edited in the list
//   scheme delete NAME                   the scheme selected and the delete button
//   scheme list                          "scheme <name>" for each scheme listed
//   scheme run NAME                      (on the form) the saved condition picked
//                                        from the query button's drop-down
//   where                                "where <text>" and "order <text>" of the last
//                                        supplier-list request of this process, or
//                                        "where none"
// The dialog commands act on the condition dialog shown over the form, through
// its own scripted entries (Q_INVOKABLE members named Script...), plain Qt
// otherwise; without the dialog they are an error line.
#pragma once

#include "FormCommands.h"
#include "ScriptRunner.h"

namespace kvshell {

class QbeCommands {
public:
    explicit QbeCommands(const FormCommands& form) : form_(form) {}
    void registerInto(ScriptRunner& runner);

private:
    void qbe(const QString& arguments) const;
    void scheme(const QString& arguments) const;
    void saveScheme(const QString& name) const;
    void runScheme(const QString& name) const;
    static void where();
    QWidget& conditionDialog() const;
    void clickButton(const QString& name) const;

    const FormCommands& form_;
};

} // namespace kvshell
