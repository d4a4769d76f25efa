#include "app/root_view.h"

#include "core/theme/app_theme.h"

#include "core/di/app_providers.h"
#include "core/di/service_locator.h"
#include "app/app_holders.h"
#include "app/app_routes.h"
#include "core/theme/system_appearance.h"

#include <QLocale>
#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcRouter)

RootView::RootView(QObject *parent) : QObject(parent) {
    // The one supported locale.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    // The route table is made once for the process, when the root view is first built.
    AppRoutes::install();
    if (!sl.isRegistered<SettingsBloc>()) {
        qCDebug(lcRouter).noquote() << "[ZentaphorApp] The registry is not filled; no state holders are provided";
        applyTheme(SettingsState::initial());
        return;
    }
    provideApplicationHolders();
    // The theme builder reads the settings at once: the first frame shows the initial (dark) state.
    const std::shared_ptr<SettingsBloc> bloc = AppProviders::read<SettingsBloc>();
    m_settings = std::make_unique<SettingsFace>(bloc, false);
    m_settingsSubscription = bloc->listen([this](const SettingsState &state) { applyTheme(state); });
    applyTheme(bloc->state());
}

RootView::~RootView() {
    m_settingsSubscription.cancel();
    m_settings.reset();
    AppProviders::clear();
}

void RootView::componentComplete() {
    if (QObject *view = parent()) {
        setParent(nullptr);
        setParent(view);
    }
}

void RootView::applyTheme(const SettingsState &state) {
    m_dark = themeIsDark(state.theme);
    m_accent = state.accentColorValue;
    AppTheme::updateThemeColors(m_dark, m_accent);
    Q_EMIT themeChanged();
}
