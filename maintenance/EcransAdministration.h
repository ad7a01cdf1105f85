#pragma once
// What the administration screens of the installation say and decide,
// without their widgets: the dossier's level line, the proposals of a
// restore, the 24 purge boxes and their parameters, and the update screen's
// texts and enabled buttons for each state of the announcement and the file.
#include "core/Postes.h"
#include "core/Types.h"
#include "maintenance/MiseAJour.h"
#include "maintenance/MiseANiveau.h"
#include "maintenance/Purge.h"
#include "maintenance/Sauvegardes.h"

#include <QMap>
#include <QString>
#include <QVector>

namespace zov {

// "<code> : le dossier est au niveau de cette version (1.4.0).", the
// missing scripts joined by ", ", or, every step there, the level the
// dossier was left at below the list's.
QString LigneNiveauDossier(const QString& code, const QVector<TxEtapeMiseANiveau>& manquantes, int32_t niveauDossier = 0,
                           int32_t niveauScripts = 0);

// A restore of this backup proposes the code "<code>_RESTAURE" and the name
// "<code> (restauré du dd/mm/yyyy)".
struct TxPropositionRestauration {
    QString Code;
    QString Nom;
};
TxPropositionRestauration ProposerRestauration(const TxSauvegardeInfo& s);
// The confirmation, the code trimmed and upper-cased as it will be created.
QString QuestionRestauration(const TxSauvegardeInfo& s, const QString& code);
// The newest backup time of each dossier code (upper-cased key), from one
// listing, so that a grid of dossiers does not read the folder per cell.
QMap<QString, DateHeure> DernieresSauvegardes(const QVector<TxSauvegardeInfo>& sauvegardes);
// "dd/mm/yyyy hh:nn", or "jamais".
QString TexteDerniereSauvegarde(const QMap<QString, DateHeure>& dernieres, const QString& code);

// One box of the purge form: a purge element key, or kind codes joined by ";".
struct TxCasePurge {
    QString Cle;
    QString Libelle;
    int Colonne = 0;
    QString Groupe;
};
const QVector<TxCasePurge>& CasesPurge();
// Sets what a ticked box stands for: its element option, or its kinds.
void CocherCasePurge(TxParamsPurge& params, const QString& cle);

// « Ce poste a déjà la version 1.4 : rien à installer. », or, for a version
// below this program's, « …, plus récente que la 1.3.2 : rien à installer. »
QString TexteDejaLaVersion(const QString& autre);

// The update screen for one state of the service, the file and the sessions.
struct TxEntreesMiseAJour {
    bool Verifiee = false;
    TxInfoVersion Derniere;     // Vide: none known
    QString DerniereErreur;
    QString RefusAdresse;       // root's settings refused: no announcement is read
    QString Fichier;            // the current installer file, "" when none
    QString VersionFichier;
    TxEtatFichier Etat;         // its verdict (when Fichier is not "")
    QString VersionPartagee;    // without a file: the highest package of the shared folder, not above this program
    QVector<TxPosteSession> Postes;
    bool Occupe = false;
};
struct TxEcranMiseAJour {
    QString Quoi, Version, Fichier, Postes;
    bool Pret = false;
    bool Recuperer = false, RecupererANouveau = false;
    QString RefusFichier;  // the announcement names its file with a folder: nothing to fetch
    bool Installer = false, Verifier = false;
};
TxEcranMiseAJour CalculerEcranMiseAJour(const TxEntreesMiseAJour& e);
// "Récupération : 1,0 Mo sur 2,0 Mo (50 %)", or the size alone without a length.
QString TexteProgresMiseAJour(qint64 recus, qint64 annonces);

} // namespace zov
