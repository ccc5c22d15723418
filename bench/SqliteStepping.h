// SqliteStepping: the baseline of the query benchmarks, SQLite alone running a
// statement: prepare, step over every row and read every column (texts as
// bytes, the rest as doubles), finalize. The best of three wall times, on a
// read-only connection of its own. A statement that does not prepare raises
// std::runtime_error with SQLite's message.
#pragma once

#include "BestTime.h"

#include <QString>
#include <sqlite3.h>
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <string>

namespace kvbench {

struct SteppingResult {
    double seconds = 0;
    int records = 0;
};

inline SteppingResult sqliteStepping(const QString& file, const QString& sqlText)
{
    sqlite3* connection = nullptr;
    sqlite3_open_v2(file.toUtf8().constData(), &connection, SQLITE_OPEN_READONLY, nullptr);
    const QByteArray sql = sqlText.toUtf8();
    SteppingResult result;
    std::string error;
    result.seconds = bestSecondsOf([&] {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(connection, sql.constData(), -1, &statement, nullptr) != SQLITE_OK) {
            error = sqlite3_errmsg(connection);
            return;
        }
        const int columnCount = sqlite3_column_count(statement);
        std::size_t bytes = 0;
        double sum = 0;
        result.records = 0;
        while (sqlite3_step(statement) == SQLITE_ROW) {
            for (int column = 0; column < columnCount; ++column) {
                if (sqlite3_column_type(statement, column) == SQLITE_TEXT)
                    bytes += std::strlen(reinterpret_cast<const char*>(sqlite3_column_text(statement, column)));
                else
                    sum += sqlite3_column_double(statement, column);
            }
            ++result.records;
        }
        sqlite3_finalize(statement);
        if (bytes == 0 && sum == 0)
            std::printf("(empty result)\n");
    });
    sqlite3_close(connection);
    if (!error.empty())
        throw std::runtime_error("sqlite: " + error);
    return result;
}

} // namespace kvbench
