import QtQuick
import Zentaphor

// The shade over a hero page's picture, in the layout's metrics: the background `shadeTop` strong at the top,
// clear from `shadeClearAt`, `shadeDark` strong at `shadeDarkAt` and solid at the foot.
Rectangle {
    id: shade

    required property HomeMetrics metrics

    gradient: Gradient {
        GradientStop { position: 0.0; color: Qt.alpha(AppTheme.background, shade.metrics.shadeTop) }
        GradientStop { position: shade.metrics.shadeClearAt; color: "transparent" }
        GradientStop { position: shade.metrics.shadeDarkAt; color: Qt.alpha(AppTheme.background, shade.metrics.shadeDark) }
        GradientStop { position: 1.0; color: AppTheme.background }
    }
}
