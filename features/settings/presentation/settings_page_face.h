#pragma once

#include "core/platform/package_info_client.h"
#include "features/settings/data/storage_service.h"
#include "features/settings/presentation/settings_face.h"

#include <QObject>
#include <QString>
#include <QtQml/qqml.h>

#include <functional>
#include <memory>

// The state of the settings page: the storage text ("Calculating..." until the first total, "Unknown" after a
// failed one) and the version text ("1.0.0" until the application information answers), beside the
// application-wide settings. Opening starts both; results that arrive after the page has gone are dropped.
class SettingsPageFace : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the /library/settings route")
    Q_PROPERTY(SettingsFace *settings READ settings CONSTANT)
    Q_PROPERTY(QString storageText READ storageText NOTIFY changed)
    Q_PROPERTY(QString versionText READ versionText NOTIFY changed)

public:
    using AppInfo = std::function<QCoro::Task<PackageInfo>()>;

    static inline const QString kCalculating = QStringLiteral("Calculating...");
    static inline const QString kUnknown = QStringLiteral("Unknown");
    static inline const QString kInitialVersion = QStringLiteral("1.0.0");

    // Over the application's settings holder, storage and package information.
    explicit SettingsPageFace(QObject *parent = nullptr);
    SettingsPageFace(std::shared_ptr<SettingsBloc> settings, std::shared_ptr<StorageService> storage, AppInfo appInfo,
                        QObject *parent = nullptr);
    ~SettingsPageFace() override;

    SettingsFace *settings() const { return m_settings.get(); }
    QString storageText() const { return m_storageText; }
    QString versionText() const { return m_versionText; }

    // "v" + version + " (" + build + ")".
    static QString versionLabel(const PackageInfo &info);

    // Computes the total again; the current text stays until the new one is ready.
    Q_INVOKABLE void calculateTotalStorage();
    Q_INVOKABLE void getAppInfo();

signals:
    void changed();

private:
    QCoro::Task<void> _calculateTotalStorage();
    QCoro::Task<void> _getAppInfo();

    std::unique_ptr<SettingsFace> m_settings;
    std::shared_ptr<StorageService> m_storage;
    AppInfo m_appInfo;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
    QString m_storageText = kCalculating;
    QString m_versionText = kInitialVersion;
    int m_calculation = 0;
};
