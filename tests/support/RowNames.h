// Names for the rows of case tables (TEST_P over a table of named rows), so that
// gtest shows a row by its name instead of its bytes:
//   INSTANTIATE_TEST_SUITE_P(Cases, Fixture, ::testing::ValuesIn(rows), kvtest::RowName());
// names each instantiated case after its row's `name`, and every row type with a
// `name` that the including file declares in its unnamed namespace prints as that
// name in gtest's messages (the printer is declared in that same unnamed
// namespace, where gtest's lookup by argument finds it). A row type declared in
// a named namespace brings its own PrintTo.
#pragma once

#include <gtest/gtest.h>
#include <ostream>
#include <string>

namespace kvtest {

struct RowName {
    template <class Row>
    std::string operator()(const ::testing::TestParamInfo<Row>& info) const
    {
        return std::string(info.param.name);
    }
};

} // namespace kvtest

namespace {

template <typename Row>
    requires requires(const Row& row, std::ostream& out) { out << row.name; }
void PrintTo(const Row& row, std::ostream* out)
{
    *out << row.name;
}

} // namespace
