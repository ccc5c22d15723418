// TdmVenQ31: the data module of the subcontract-supplier inquiry. Its cdsMain
// holds the supplier master records of provider "pvdMain" of the application
// server "VovEZ01O.Class1" (connection MIDAS), as persistent fields in a fixed
// order with their labels, display widths and sizes: the first and latest
// trading dates show and take the company's date style, and MA045 shows as a
// check box with the values "Y" and "N". The query server is reached through
// MIDAS1, which takes its address from MIDAS when connecting (TdmKvQuery).
//
// Created by the form TfrmVenQ31, which owns it.
#pragma once

#include "framework/data/TdmKvQuery.h"

class TdmVenQ31 : public TdmKvQuery {
    Q_OBJECT

public:
    explicit TdmVenQ31(QObject* owner = nullptr);
    ~TdmVenQ31() override;

    void StartUp() override;

private:
    void AddMainFields();
    QList<TField*> DateFields() const;
};
