// A picture recorded as an enhanced metafile (EMF): the vector picture word
// processors read in a rich-text file. A QPainter draws on it as on any device;
// lines, filled shapes and texts become metafile records in its own units
// (twips, 1,440 to the inch), texts keep their characters and their font, so a
// chart stays sharp when printed and a report of many charts stays small.
// Pixmaps and images are not recorded: the report's charts draw none.
#pragma once

#include <QByteArray>
#include <QPaintDevice>
#include <QSizeF>

#include <memory>

class ReportMetafileEngine;

class ReportMetafile : public QPaintDevice {
public:
    // The picture's units per inch.
    static constexpr int Dpi = 1440;

    explicit ReportMetafile(const QSizeF& SizeMm);
    ~ReportMetafile() override;
    ReportMetafile(const ReportMetafile&) = delete;
    ReportMetafile& operator=(const ReportMetafile&) = delete;

    QPaintEngine* paintEngine() const override;

    // The metafile's bytes once the painter has ended; empty before.
    QByteArray Data() const;

    // The picture's size in its units (twips).
    QSize Size() const { return m_size; }

protected:
    int metric(PaintDeviceMetric Metric) const override;

private:
    QSizeF m_sizeMm;
    QSize m_size;
    std::unique_ptr<ReportMetafileEngine> m_engine;
};
