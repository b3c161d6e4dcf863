// Two PDF documents that QPdfWriter wrote, joined into one: the pages of the
// first, then those of the second. A long report is written in two halves at
// once, one on another thread, and joined; each half keeps its own fonts and
// resources, and the document takes the first one's title and dates.
#pragma once

#include <QByteArray>
#include <QString>

// Joins First and Second into Joined, or answers false with Error saying
// what in them could not be read. Only the layout QPdfWriter writes is read:
// a cross-reference table, a trailer naming the catalog and the information,
// and a catalog with one tree of pages.
bool JoinPdfDocuments(const QByteArray& First, const QByteArray& Second, QByteArray& Joined,
                      QString& Error);
