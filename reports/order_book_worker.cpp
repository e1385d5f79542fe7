#include "reports/order_book_worker.h"

#include "common/db/db.h"

void OrderBookWorker::Run()
{
    // Without a connection the list is its heading alone, as when the
    // registrations cannot be read.
    DbConn* conn = DbConnectFromSettings();
    const QString text = conn ? BuildOrderBookAthleteList(conn, m_job) : OrderBookAthleteListText(false, {});
    DbDisconnect(conn);
    emit Finished(text);
}
