import QtQuick
import Zentaphor

// The sizes of the desktop home.
HomeMetrics {
    desktop: true
    sideInset: 48
    dotWidth: 8
    currentDotWidth: 32
    dotHeight: 6
    dotsRight: 48
    dotsBottom: 28
    factsSpacing: 10
    pillHeight: 26
    pillRadius: 13
    pillPadding: 16
    pillSpacing: 4
    pillBorder: true
    starSize: 15
    ratingSize: 13
    typeLineSize: 14
    typeLineWeight: Font.Medium
    typeLineColor: AppTheme.textSecondary
    titleSize: 42
    titleWeight: Font.Black
    titleLineHeight: 1.05
    titleColor: AppTheme.textPrimary
    heroOverview: true
    factsGap: 12
    overviewGap: 12
    actionsGap: 36
    rowGap: 36
}
