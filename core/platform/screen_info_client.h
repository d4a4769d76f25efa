#pragma once

#include <QList>
#include <QPointF>
#include <QSizeF>
#include <QString>

#include <QCoroTask>

// One screen, in logical pixels of the desktop's coordinate space.
struct DisplayInfo {
    QString id;
    QString name;
    QPointF position;
    QSizeF size;
    QPointF visiblePosition;  // the area not taken by panels and docks
    QSizeF visibleSize;
    double scaleFactor = 1.0;
};

// App side of the host's screen information.
class ScreenInfoClient {
public:
    static constexpr const char *kChannel = "zentaphor/screen_info";

    static QCoro::Task<QList<DisplayInfo>> getAllDisplays();
    static QCoro::Task<DisplayInfo> getPrimaryDisplay();
    static QCoro::Task<QPointF> getCursorScreenPoint();
};
