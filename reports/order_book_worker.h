#pragma once
// Builds an order book's athlete list away from the user-interface thread.
// The job is taken on that thread when the list is started; the worker reads
// on a connection of its own, never touches a widget, and hands the whole
// text back at once, so nothing the user appends meanwhile lands inside it.

#include "reports/order_book_queries.h"

#include <QObject>
#include <QString>

class OrderBookWorker : public QObject {
    Q_OBJECT
public:
    explicit OrderBookWorker(OrderBookJob job) : m_job(std::move(job)) {}
    // Opens its own connection, builds the text, closes it, reports Finished.
    void Run();
signals:
    void Finished(const QString& text);
private:
    OrderBookJob m_job;
};
