#pragma once

#include <QString>
#include <QStringList>

#include <QCoroTask>

#include <functional>

// Recommends the application through the platform's share sheet.
class AppShareService {
public:
    AppShareService() = delete;

    static constexpr const char *kSubject = "Check out Zentaphor!";

    // The five promotional texts, each naming `website` at its end (some followed by a blank and one emoji).
    static QStringList _shareTemplates(const QString &website);

    // Picks an index below `count`.
    using Pick = std::function<qsizetype(qsizetype count)>;

    // Shares one of the texts, naming the product's website, picked at random (`pick` empty: uniformly from
    // an ordinary random source). Returns when the share sheet has closed; a failure is logged and swallowed.
    static QCoro::Task<void> shareApp(Pick pick = {});
};
