#pragma once

// At start-up: removes the ".part" files an earlier run left in the media folder and routes the downloads'
// notification actions to notificationTapBackground; at exit the running transfers stop, their ".part" files
// go and the downloads' notifications close.
void startDownloadServices();
