// TInteraParam: what a form hands the shell's lookup window when the window asks
// for its open parameters (GetBaseClassParam). It is a plain record of our own;
// the lookup window reads it through the accessors below.
#pragma once

#include "platform/automation/Variant.h"

#include <QObject>
#include <QString>
#include <functional>

class TInteraParam : public QObject {
    Q_OBJECT

public:
    using TextConversion = std::function<kv::Variant(const kv::Variant&)>;

    explicit TInteraParam(QObject* parent = nullptr) : QObject(parent) {}

    void SetFF2OpenParam(const kv::Variant& param) { openParam_ = param; }
    const kv::Variant& FF2OpenParam() const { return openParam_; }

    int Sys001 = 1;
    QString Sys002;
    bool PriceVisible = false;
    bool AmountVisible = false;
    bool FastInput = false;
    TextConversion ToDatabase;     // variant text to the database code page
    TextConversion FromDatabase;   // variant text from the database code page
    QString FormCaption;
    QString CodePage;

private:
    kv::Variant openParam_;
};
