#pragma once
// The pick lists of the drop-downs: each list is read once from its
// reference table and kept under its key until dropped, or until the
// process-wide connection is opened again (another dossier). Main thread
// only. Callers receive copies: nothing they do reaches the cache.
#include "core/Types.h"

#include <QString>
#include <QVariantList>
#include <QVector>

#include <cstdint>

namespace zov {

using TxListeChoix = QVector<TxCodeLibelle>;

class TxReferences {
public:
    TxReferences() = delete;

    static TxListeChoix Civilites();
    static TxListeChoix Pays();
    static TxListeChoix Devises();
    static TxListeChoix UnitesMesure();
    static TxListeChoix Conditionnements();
    static TxListeChoix FamillesClient();
    static TxListeChoix FamillesFournisseur();
    static TxListeChoix FamillesArticle();
    static TxListeChoix TypesTarif();
    static TxListeChoix Gammes();
    static TxListeChoix PolitiquesArrondi();
    static TxListeChoix CategoriesVente();
    // Affichage holds the rate: "20 %".
    static TxListeChoix TauxTva();
    static TxListeChoix ModesReglement();
    static TxListeChoix Periodicites();
    static TxListeChoix SecteursGeo();
    // The main depot first.
    static TxListeChoix Depots();
    static TxListeChoix Classeurs();
    static TxListeChoix EtatsSuivi();
    // Key "etats." + the domain lower-cased, whatever its case and blanks.
    static TxListeChoix Etats(const QString& domaine);
    static TxListeChoix Representants();
    static TxListeChoix Transporteurs();
    static TxListeChoix GrillesTransporteur();
    static TxListeChoix TypesArticle();
    // Article types that keep accounts of their own.
    static TxListeChoix TypesArticleAComptes();

    // Fixed lists, never cached.
    static TxListeChoix StatutsTiers();
    static TxListeChoix NaturesTiers();
    static TxListeChoix TypesIdentifiant();

    // The list of a name (trimmed, lower-cased), empty for an unknown name.
    static TxListeChoix ParNom(const QString& nom);
    // What a pick list of that name ("banques", "representants",
    // "famillesclient"...) says while a dossier has none of its rows: the
    // screen where the first one is made; empty for a list the model fills.
    static QString TexteListeVide(const QString& nom);
    // The label of the first element whose code matches ignoring ASCII
    // case; the code itself when none does.
    static QString LibelleDe(const TxListeChoix& liste, const QString& code);
    // The name of the principal billing address, else the code; empty for
    // an id of 0 or less or an unknown party.
    static QString LibelleTiers(int32_t idTiers);
    static QString LibelleIdentifiant(int32_t schema);

    static void Vider();
    static void Vider(const QString& cle);
    static void ViderPeriodicites();
    static void ViderEtats();

    // The shared loader: the cached list of the key, else the rows of the
    // statement (code, label, and an integer third column when there is
    // one). Without an open connection: empty and nothing cached.
    static TxListeChoix Charger(const QString& cle, const QString& sql, const QVariantList& parametres = {});
};

} // namespace zov
