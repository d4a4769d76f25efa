#pragma once

#include <QtGlobal>

// Numbers the requests of one kind, so a holder can drop the answer of a request that a newer one
// superseded (or that arrived after the holder gave up on all of them):
//
//   const auto request = _initRequests.next();
//   auto sources = co_await _repository->getSources(...);
//   if (!_initRequests.isCurrent(request)) co_return;
class OperationCounter {
public:
    using Ticket = quint64;

    // Starts a request; every earlier ticket stops being current.
    Ticket next() { return ++m_latest; }
    bool isCurrent(Ticket ticket) const { return ticket == m_latest; }
    // No ticket issued so far is current any more.
    void invalidateAll() { ++m_latest; }

private:
    Ticket m_latest = 0;
};
