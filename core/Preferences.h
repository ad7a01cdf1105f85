#pragma once
// Preferences of the dossier (PARAMETRES, shared by every user, cached for
// the life of the connection) and of each user account
// (PARAMETRES_UTILISATEURS, read each time), with the catalogue the
// settings screen lists and the typed accessors the rest of the program
// reads instead of the keys.
#include "core/CataloguePreferences.h"

#include <QString>
#include <QVector>

#include <cstdint>

namespace zov {

class TxPreferences {
public:
    TxPreferences() = delete;

    static constexpr int LongueurCleMax = 60;
    static constexpr int LongueurValeurMax = 40;

    // Trimmed, then upper-cased with the user's locale.
    static QString NormaliserCle(const QString& cle);

    static QString Lire(const QString& cle, const QString& defaut);
    static bool Existe(const QString& cle);
    static void Ecrire(const QString& cle, const QString& valeur);
    static void Supprimer(const QString& cle);
    static QString LireUtilisateur(int32_t id, const QString& cle, const QString& defaut);
    static bool ExisteUtilisateur(int32_t id, const QString& cle);
    static void EcrireUtilisateur(int32_t id, const QString& cle, const QString& valeur);
    static void SupprimerUtilisateur(int32_t id, const QString& cle);
    // A dossier preference read as a number (comma or point), never below 0.
    static double Nombre(const QString& cle, double defaut);

    static QVector<TxThemePreferences> Themes();
    static bool Theme(const QString& code, TxThemePreferences& theme);
    static QVector<TxDefinitionPreference> Catalogue();

    static bool MultiDepot();
    static bool NegatifPhysiqueInterdit();
    static bool NegatifTheoriqueInterdit();
    static bool RappelOrigine(bool achat);
    static QString MemoriserPa();
    static QString ApresValidation();
    static QString MajPrixAchat();
    static QString ApresEnregistrement();
    static QString ApresDocumentVente();
    static QString ApresDocumentAchat();
    static int32_t PeriodePieces();
    static bool StatsAvecLivraisons();
    static QString LignesColorees();
    static bool LigneColoree(int32_t ligne);
    static bool TraitLignes();
    static bool TraitColonnes();
    static bool LoupesAuSurvol();
    static bool Animations();
    static bool InfobullesPour(int32_t idUtilisateur);
    static bool Infobulles();
    static bool RechercheBandeau();
    // Copies the display preferences into Affichage().
    static void AppliquerAffichage();
    static bool ComptesArticles(bool grosCatalogue);
    static bool ListePiecesSimple();
    static bool Propositions();
    static bool RechercheChoixArticles();
    static int32_t DecimalesPrix();
    static bool AlertePrixRevient();
    static bool SectionDesLePremierVehicule();
    static bool PayeurDeGarantiePropose();
    static int32_t LongueurCompte(const QString& racine);
    static double AcompteDefaut();
};

} // namespace zov
