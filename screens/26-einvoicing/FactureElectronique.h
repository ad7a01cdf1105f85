#pragma once
// The e-invoice of one sales document: its window (issue, send or save,
// follow the statuses), the check at the platform, a status entered by hand,
// a receipt declared, and the Factur-X print hook. Every window is a loop of
// passes rebuilt from the database after each action, so it never shows a
// stale state.
#include "screens/26-einvoicing/Installation.h"
#include "core/Objet.h"
#include "einvoice/FluxFacture.h"
#include "einvoice/Plateformes.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVector>

namespace zov {

// The window of the sales document; cle is the calling screen's key, handed
// to the platform settings as the right it demands. True when the document's
// e-invoice state changed (the caller reloads).
bool xOuvrirFactureElectronique(qint64 idPiece, const QString& cle);

QString ResumeFlux(const TxFluxFacture& flux, const TxReglagesPlateforme& reglages);
QString HistoriqueFlux(const QVector<TxFluxFacture>& flux);
// Asks where to save the stored bytes of the file, then writes them whole.
void xEnregistrerFichierFlux(const TxFluxFacture& flux);

QString TexteTaille(int octets);
QString TexteCodeStatut(int code);
QString TexteStatut(const TxStatutFacture& statut);
QString LibelleGenreFacture(const QString& typeCode);
// "la facture", "l'avoir d'acompte": the kind as it reads inside a sentence.
QString GenreFactureDansLaPhrase(const QString& typeCode);
TxObjet ObjetFacture(const QString& typeCode);
// The name of a stored format code as a person reads it ("Factur-X").
QString NomFormatFacture(const QString& code);
QString LibelleSourceStatut(const QString& source);
QString NomPlateformeFlux(const TxFluxFacture& flux, const TxReglagesPlateforme& reglages);
// What is left to cash on the file; 0 when it cannot be read.
Monnaie ResteAEncaisserSur(int32_t idFlux);

// The platform checks the file without receiving it; exceptions reach the caller.
void xControlerChezPlateforme(qint64 idPiece, const TxPreparationFacture& preparation, TxFormatFacture format);
// The platform's failures as a bullet list, each saying where to fix it.
QString TexteEchecs(const QStringList& echecs);
// What a business term designates and, in ou, where it is filled in.
QString RubriqueBt(int numero, QString& ou);
bool xAjouterStatut(const TxFluxFacture& flux);
bool xEncaisserFacture(const TxFluxFacture& flux, const TxReglagesPlateforme& reglages);
// The batch window on receipts: these customer payments (none: every receipt
// waiting), the current payment (0: none). True when something changed.
bool xDeclarerEncaissements(const QVector<qint64>& idsReglements, qint64 idCourant = 0);

// The Factur-X print hook: the document printed with its usual template as
// a PDF/A-3 carrying the XML.
QByteArray ImprimerFacturX(qint64 idPiece, const QByteArray& xml, const QString& profil);

// Writes the whole file or nothing: a failed write leaves the old file as it was.
void EcrireFichierEntier(const QString& chemin, const QByteArray& octets);
// The browser opener of the one-click link: xdg-open, started detached, so
// that it holds none of the embedded engine's files.
void OuvrirDansLeNavigateur(const QString& adresse);

} // namespace zov
