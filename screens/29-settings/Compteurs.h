#pragma once
// The user side of the numbering counters' year roll-over: the "Année
// suivante" assistant, the check at the main window's start, the
// confirmation of moves planned the year before, and the question asked just
// before a document takes a number dated in another year than its counter.
// What carries a year, where it moves and what the dossier remembers of the
// user's decisions is data/reference/Compteurs; here is what is asked, when,
// and what is done with the answers.
//
// Qt forms: the candidates are check boxes in a QScrollArea.
#include "data/reference/Compteurs.h"

#include <QString>
#include <QVector>

namespace zov {

// The assistant's own ends, beside mrOk (its primary button) and mrCancel.
inline constexpr int mrRappeler = 20, mrOuvrirCompteurs = 21, mrAppliquerMaintenant = 22;

// At the main window's start (date 0: today), for a user who may change the
// counters: the notice of a move confirmed while numbering, the moves planned
// and now due, then the assistant when its reminder date has come.
void VerifierAnneeSuivante(DateHeure date = {});
// Before a document is numbered: 0 numbers it, 1 keeps it as a draft without
// a number, 2 abandons the save.
int ConfirmerAnneeNumerotation(const QString& code, DateHeure datePiece);
// The assistant; true when a counter moved.
bool ProposerAnneeSuivante(bool auDemarrage, DateHeure date = {});
bool ConfirmerAnneesPrevues(DateHeure date = {});
// Moves the rows and reports them; true when one moved.
bool PasserAnneeSuivante(const QVector<TxAnneeSuivante>& lignes);

QString LibelleAnneeSuivante(const TxAnneeSuivante& a);
// "mardi 16 décembre 2025".
QString DateEnLettres(DateHeure date);
QString LibelleCategorieCompteur(const QString& categorie);
QString LibellePrefixeCompteur(const QString& prefixe);

// Forgets the numbering years agreed to during this run (tests).
void OublierAccordsNumerotation();

} // namespace zov
