#ifndef MAPBASE_H
#define MAPBASE_H

// The map's base layer: land, coastlines and country borders from Natural
// Earth's 1:50m data (public domain), shipped as a resource written once by
// tools/naturalearth.py. Read on first use, kept in world coordinates (Web
// Mercator, mapdata.h) with each line's bounds, and drawn under the data:
// only the lines whose bounds meet the view, each point closer than a pixel
// to the one drawn before it left out.

#include <QColor>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <QVector>

class QPainter;
struct MapViewport;

class MapBase
{
public:
    // The base layer of the resource (read once, shared); empty when the
    // resource is missing or unreadable.
    static const MapBase &world();
    // Reads a base layer file (the format of tools/naturalearth.py).
    static MapBase fromFile(const QString &path);

    bool isEmpty() const { return m_land.isEmpty(); }
    int pointCount() const;

    // Water, then land, coasts and borders over the whole view.
    void paint(QPainter &p, const MapViewport &view) const;

    static const QColor waterColour;
    static const QColor landColour;
    static const QColor coastColour;
    static const QColor borderColour;

private:
    struct Line
    {
        QVector<QPointF> points; // world coordinates
        QRectF box;
    };
    QVector<Line> m_land;    // rings, filled
    QVector<Line> m_coast;   // the rings without their stretches along the frame
    QVector<Line> m_borders; // shared by two countries
};

#endif // MAPBASE_H
