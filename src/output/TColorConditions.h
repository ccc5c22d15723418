// TColorCondition and TColorConditions: the colour conditions an administrator
// defined for one coloured component: the condition as written (`value`, the
// server evaluates it), the text colour `colorx`, the background `bkcolor`
// (decimal colours in the 0x00BBGGRR encoding, kept as written), the caption
// `msg` and whether the user has it switched on for this session.
//
// Plain values; the collection keeps the definition's order, which is also the
// order the server tries them in (the first condition that holds colours a record).
#pragma once

#include <QString>
#include <vector>

struct TColorCondition {
    QString value;
    QString colorx;
    QString bkcolor;
    QString msg;
    bool enabled = true;

    // Copies all five.
    void Assign(const TColorCondition& source) { *this = source; }
};

class TColorConditions {
public:
    int Count() const { return int(items_.size()); }
    TColorCondition& Items(int index) { return items_.at(std::size_t(index)); }
    const TColorCondition& Items(int index) const { return items_.at(std::size_t(index)); }
    TColorCondition& Add() { return items_.emplace_back(); }
    void Assign(const TColorConditions& source) { items_ = source.items_; }
    // The numbers (from 1) of the conditions switched off, joined by ",": "" when all are on.
    QString SwitchedOff() const;

    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }

private:
    std::vector<TColorCondition> items_;
};
