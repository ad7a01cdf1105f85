#pragma once
// What the preview says of a run, without windows: the band of an
// interrupted document, the journal panel's lines and a run for a preview
// with a page limit.
#include "report/language/DocumentRendu.h"
#include "report/templates/Impression.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>

namespace zov::report {

// "Le script s'est arrêté sur une erreur : " and the run's message, then
// what the pages shown hold.
QString MessageInterruption(const TxDocumentRendu* document);
// The journal line of an event, followed by its script line's text when
// the script has that line.
QString TexteEvenement(const TxEvenement& evenement, const QString& script);
// The same with the script already cut into lines (LignesScript).
QString TexteEvenement(const TxEvenement& evenement, const QStringList& lignes);
QStringList LignesScript(const QString& script);
// The event's script line: its own, else the line that asked for it, else 0.
int32_t LigneEvenement(const TxEvenement& evenement);
// Runs the template for a preview, at most limitePages pages (0: all). On
// an error the pages made before it are left in document and the exception
// goes on.
void RendreApercu(TxModele* modele, const TxContexteEdition& contexte, int32_t limitePages,
                  std::unique_ptr<TxDocumentRendu>& document);

} // namespace zov::report
