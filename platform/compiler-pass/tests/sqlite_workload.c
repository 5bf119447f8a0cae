/* A workload for the SQLite amalgamation built by tov: a table filled in one
   transaction through a prepared statement, then queries whose results the
   test knows. */
#include "sqlite3.h"

#include <stdio.h>
#include <stdlib.h>

static sqlite3* db;

/* Accepts the success codes of opening, preparing and stepping alike, so one helper serves all
   three. The message comes from the shared connection. */
static void check(int status, const char* what)
{
    if (status != SQLITE_OK && status != SQLITE_DONE && status != SQLITE_ROW) {
        fprintf(stderr, "%s: %s\n", what, sqlite3_errmsg(db));
        exit(1);
    }
}

static int print_row(void* label, int count, char** values, char** names)
{
    (void)names;
    printf("%s:", (const char*)label);
    for (int i = 0; i < count; ++i)
        printf(" %s", values[i] ? values[i] : "NULL");
    printf("\n");
    /* Any other value would make sqlite3_exec stop and report SQLITE_ABORT. */
    return 0;
}

static void query(const char* label, const char* sql)
{
    char* message = NULL;
    if (sqlite3_exec(db, sql, print_row, (void*)label, &message) != SQLITE_OK) {
        fprintf(stderr, "%s: %s\n", label, message);
        exit(1);
    }
}

int main(void)
{
    check(sqlite3_open(":memory:", &db), "open");
    query("create", "CREATE TABLE item(id INTEGER PRIMARY KEY, name TEXT, grp INTEGER, price REAL)");
    /* One transaction spans all the inserts; otherwise each would be committed by itself. */
    query("begin", "BEGIN");
    sqlite3_stmt* insert;
    check(sqlite3_prepare_v2(db, "INSERT INTO item(name, grp, price) VALUES(?, ?, ?)", -1, &insert, NULL), "prepare");
    for (int i = 1; i <= 20000; ++i) {
        char name[32];
        snprintf(name, sizeof name, "item-%05d", i);
        /* name is gone after each round, so SQLITE_TRANSIENT has SQLite take its own copy. */
        sqlite3_bind_text(insert, 1, name, -1, SQLITE_TRANSIENT);
        sqlite3_bind_int(insert, 2, i % 7);
        sqlite3_bind_double(insert, 3, i * 0.25);
        check(sqlite3_step(insert), "insert");
        /* A stepped statement must be reset before new values can be bound to it. */
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    query("commit", "COMMIT");
    /* Prices run from 0.25 to 5000 in steps of 0.25, so the sum is 50002500. The zero padding
       makes the greatest name item-20000. */
    query("count", "SELECT count(*), sum(price), max(name) FROM item");
    query("groups", "SELECT grp, count(*), total(price) FROM item GROUP BY grp ORDER BY grp LIMIT 3");
    query("index", "CREATE INDEX item_price ON item(price)");
    /* BETWEEN includes both ends: prices 100 to 200 belong to ids 400 to 800, which is 401 rows. */
    query("range", "SELECT count(*) FROM item WHERE price BETWEEN 100 AND 200");
    /* Five digits starting with 1 and ending in 5 are found in 10000 to 19999, 1000 names. */
    query("like", "SELECT count(*) FROM item WHERE name LIKE 'item-1%5'");
    query("printf", "SELECT printf('%08.3f|%s|%d', 3.14159, upper('abc'), 42)");
    query("json", "SELECT json_object('a', 1, 'b', json_array(2, 3))");
    query("cte", "WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < 100) SELECT sum(x) FROM n");
    /* Each sum covers the row and up to two before it: 1, 3, 6, 9. */
    query("window", "SELECT id, sum(id) OVER (ORDER BY id ROWS 2 PRECEDING) FROM item WHERE id <= 4");
    query("real", "SELECT 1e300 * 10, 0.1 + 0.2, CAST('12.5e2' AS REAL), round(2.5), 7 / 2, 7 % 3");
    /* Multiples of 7 have grp 0. There are 2857 of them, which leaves 17143 rows for the next
       count. */
    query("delete", "DELETE FROM item WHERE grp = 0");
    query("left", "SELECT count(*) FROM item");
    sqlite3_close(db);
    return 0;
}
