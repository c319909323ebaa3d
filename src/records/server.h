#pragma once

#include "records/exam_store.h"

#include <QSqlDatabase>
#include <QString>

#include <functional>

// A department's exam database on a PostgreSQL server, reached by a connection URI in
// libpq's syntax (postgresql://[user@]host[:port][,host2[:port2]]/dbname[?sslmode=…]). The
// password comes from libpq's own means (~/.pgpass, a service file, a client certificate) or
// from the caller, who keeps it in memory only.
namespace lumeso::records::server {

// Whether the location names a server database rather than a file.
bool isServerLocation(const QString& location);

// A server's address with any password written into it taken out, so that the address can
// be shown and remembered: "postgresql://room:secret@db/lumeso?password=x&sslmode=require"
// → "postgresql://room@db/lumeso?sslmode=require" and "x" (a parameter overrides the user part, as libpq reads it).
struct AddressAndPassword {
    QString address;
    QString password;  // percent-decoded; empty when the address held none
};
AddressAndPassword splitPassword(const QString& uri);

// Opens a connection of that name to the database at uri; on success the connection is
// open and registered under the name, otherwise it is removed again. The error tells why in
// the user's terms (server down, password wanted or refused, no such database, no rights,
// TLS required on one side only).
OpenError connect(const QString& connectionName, const QString& uri, const QString& password);

// Whether a server at uri answers: it takes connections, or refuses this user in its own
// words. Made for a thread other than the window's: it waits at most as long as connecting
// does, and gives up (false) within a tenth of a second once stop() returns true.
bool answers(const QString& uri, const std::function<bool()>& stop);

// Converts a database of the layout that stored every row's numbers to the current one, in
// one transaction, when the user may change its tables; NotConverted when not. None for a
// database of any other layout, which checkLayout() judges.
OpenError bringUpToDate(const QSqlDatabase& db);
// Whether the open connection shows the exam tables of the current layout and may read
// them; NotExamTable, NoRights or None.
OpenError checkLayout(const QSqlDatabase& db);

// Gives a database made before the search had its index the index, once, in one transaction,
// when the user may create tables there (the department's administrator); otherwise the
// search reads every row as before.
void addSearchIndex(const QSqlDatabase& db);

// Builds the exam tables in an empty database, all in one transaction.
CreateResult createSchema(const QString& uri, const QString& password, OpenError& connectionError);

}  // namespace lumeso::records::server
