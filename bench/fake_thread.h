#pragma once
// The loopback service fakes made and run on a thread of their own, so that serving (JSON, generated pictures)
// neither slows nor stalls the event loop a benchmark measures.
#include "fakes/fake_services.h"

#include <QObject>
#include <QThread>

#include <functional>
#include <memory>

namespace bench {

class FakeThread {
public:
    // `setUp` runs on the fakes' thread once they have started (extra routes).
    explicit FakeThread(const std::function<void(fakes::FakeServices &)> &setUp = {}) {
        m_anchor.moveToThread(&m_thread);
        m_thread.start();
        QMetaObject::invokeMethod(
            &m_anchor,
            [this, &setUp] {
                m_services = std::make_unique<fakes::FakeServices>();
                if (setUp) setUp(*m_services);
                envText = m_services->envText();
                caCertificates = m_services->caCertificates();
                caPem = m_services->authority().certificatePem();
            },
            Qt::BlockingQueuedConnection);
    }
    ~FakeThread() {
        QMetaObject::invokeMethod(&m_anchor, [this] { m_services.reset(); }, Qt::BlockingQueuedConnection);
        m_thread.quit();
        m_thread.wait();
    }
    FakeThread(const FakeThread &) = delete;
    FakeThread &operator=(const FakeThread &) = delete;

    // Runs `work` on the fakes' thread and waits for it.
    void run(const std::function<void(fakes::FakeServices &)> &work) {
        QMetaObject::invokeMethod(&m_anchor, [this, &work] { work(*m_services); }, Qt::BlockingQueuedConnection);
    }

    QString envText;
    QList<QSslCertificate> caCertificates;
    QByteArray caPem;

private:
    QThread m_thread;
    QObject m_anchor;
    std::unique_ptr<fakes::FakeServices> m_services;
};

}  // namespace bench
