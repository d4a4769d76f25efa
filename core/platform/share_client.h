#pragma once

#include <QString>

#include <QCoroTask>

// App side of the host's share dialog (the desktop stand-in for a share sheet).
class ShareClient {
public:
    static constexpr const char *kChannel = "zentaphor/share";

    // How the user left the dialog.
    enum class Outcome { Copied, Email, Dismissed };

    // Shows `text` (and `subject`, when given) and completes when the dialog closes. Raises PlatformError when
    // the dialog cannot be shown or the chosen action fails.
    static QCoro::Task<Outcome> share(QString text, QString subject = {});
};
