#include "app/app_holders.h"

#include "features/downloads/presentation/downloads_bloc.h"
#include "features/feature_flag/presentation/feature_flag_bloc.h"
#include "features/home/presentation/home_bloc.h"
#include "features/library/presentation/library_bloc.h"
#include "features/network/presentation/network_bloc.h"
#include "features/search/presentation/search_bloc.h"
#include "features/settings/presentation/settings_bloc.h"
#include "features/streaming_server/presentation/streaming_server_bloc.h"
#include "features/watchlist/presentation/watchlist_bloc.h"

void provideApplicationHolders() {
    // 1. SettingsBloc: lazy (the theme builder reads it at once), sent LoadSettings.
    provideLazily<SettingsBloc>(fromRegistryWith<SettingsBloc>(LoadSettings{}));

    // 2. NetworkBloc: lazy (the connectivity overlay reads it at once), no first event.
    provideLazily<NetworkBloc>(fromRegistry<NetworkBloc>());

    // 3. HomeBloc: lazy (first read by the home screen), sent HomeLoadRequested.
    provideLazily<HomeBloc>(fromRegistryWith<HomeBloc>(HomeLoadRequested{}));

    // 4. WatchlistBloc: lazy, no first event (the screens that show the watchlist load it).
    provideLazily<WatchlistBloc>(fromRegistry<WatchlistBloc>());

    // 5. LibraryBloc: lazy, sent LibraryLoadRequested.
    provideLazily<LibraryBloc>(fromRegistryWith<LibraryBloc>(LibraryLoadRequested{}));

    // 6. DownloadsBloc: lazy, sent DownloadsLoadRequested.
    provideLazily<DownloadsBloc>(fromRegistryWith<DownloadsBloc>(DownloadsLoadRequested{}));

    // 7. StreamingServerBloc: at once, sent FetchStreamingServers.
    provideNow<StreamingServerBloc>(fromRegistryWith<StreamingServerBloc>(FetchStreamingServers{}));

    // 8. FeatureFlagBloc: at once, sent FetchFeatureFlagsEvent.
    provideNow<FeatureFlagBloc>(fromRegistryWith<FeatureFlagBloc>(FetchFeatureFlagsEvent{}));

    // 9. SearchBloc: lazy, no first event (its constructor starts its own initialisation).
    provideLazily<SearchBloc>(fromRegistry<SearchBloc>());
}
