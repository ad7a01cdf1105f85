/*
 * Builds the program's menu as a tree of owned nodes from constant tables and answers questions
 * about it: which entry a key names, whether it may be seen, which heading it falls under, and
 * which screens fit a typed text. The single TxNavigation object is created at first use;
 * Construire copies the tables into nodes and Indexer records them by normalised key, so that
 * lookups by key need not walk the tree. Visibility joins the session's rights with a set of
 * hidden keys, and search and suggestions both consult it. DefinirTraitements replaces the
 * children of one heading at run time, so nodes and index have to change together.
 * InstallerNavigation offers these answers elsewhere through function hooks.
 */
#include "ui/shell/Navigation.h"
#include "core/Format.h"
#include "core/Langue.h"
#include "core/Session.h"
#include "core/TriFrancais.h"
#include "core/Types.h"
#include "screens/29-settings/DispositionsCommunes.h"
#include "screens/29-settings/FicheUtilisateur.h"
#include "screens/29-settings/Journal.h"
#include "ui/foundation/Icones.h"

#include <QLocale>

#include <algorithm>

namespace zov {

// ----- Nodes ------------------------------------------------------------------

TxNoeudNav::~TxNoeudNav() = default;

// The new node is owned by this one and appended, so the order of calls is the order of the menu.
// The returned pointer stays valid when FEnfants grows, because the vector moves the unique_ptr
// and not the node; it dies with ViderEnfants or with the parent.
TxNoeudNav* TxNoeudNav::Ajouter(const QString& cle, const QString& libelle, int glyphe, const QString& motsCles,
                                const QString& raccourci)
{
    auto n = std::make_unique<TxNoeudNav>();
    n->Cle = cle;
    n->Libelle = libelle;
    n->Glyphe = glyphe;
    n->MotsCles = motsCles;
    n->Raccourci = raccourci;
    n->FParent = this;
    FEnfants.push_back(std::move(n));
    return FEnfants.back().get();
}

// A list differs from a plain screen by this flag, which TitreOnglet reads to word the tab.
TxNoeudNav* TxNoeudNav::AjouterListe(const QString& cle, const QString& libelle, int glyphe, const QString& motsCles,
                                     const QString& raccourci)
{
    TxNoeudNav* n = Ajouter(cle, libelle, glyphe, motsCles, raccourci);
    n->EstListe = true;
    return n;
}

// Niveau 1 marks a sub-entry, but the node is still a direct child of the heading: what it belongs
// to shows only by its place after the preceding entry. libelleRail is the shorter label for the
// rail, for example \"Familles\" for \"Familles client\".
TxNoeudNav* TxNoeudNav::AjouterSous(const QString& cle, const QString& libelle, const QString& libelleRail,
                                    const QString& motsCles, bool liste, const QString& raccourci)
{
    TxNoeudNav* n = Ajouter(cle, libelle, 0, motsCles, raccourci);
    n->EstListe = liste;
    n->Niveau = 1;
    n->LibelleRail = libelleRail;
    return n;
}

// A separator is a node like the others with an empty key and label, so code that walks the
// children has to test EstSeparateur before using them.
void TxNoeudNav::AjouterSeparateur()
{
    TxNoeudNav* n = Ajouter(QString(), QString(), 0, QString(), QString());
    n->EstSeparateur = true;
}

// Destroys the nodes, so their index entries have to be removed first, as DefinirTraitements does.
void TxNoeudNav::ViderEnfants() { FEnfants.clear(); }

// Libelle holds the French source text and is translated at each call; the tree itself stores no
// translation.
QString TxNoeudNav::Texte() const { return TraduireContexte(QStringLiteral("menu"), Libelle); }

QString TxNoeudNav::TexteRail() const
{
    // The short label is used when there is one, otherwise the full one. LibellePourRail makes the
    // same choice without translating.
    return LibelleRail.isEmpty() ? Texte() : TraduireContexte(QStringLiteral("menu"), LibelleRail);
}

QString TxNoeudNav::LibellePourRail() const { return LibelleRail.isEmpty() ? Libelle : LibelleRail; }

QString TxNoeudNav::TitreOnglet() const
{
    // The list of clients gives \"Liste Clients\" in French, while a plain screen keeps its own
    // text.
    return EstListe ? Format(Traduire(QStringLiteral("Liste %s")), {Texte()}) : Texte();
}

bool TxNoeudNav::AUneEntree() const
{
    // A heading that holds nothing but separators counts as having no entry.
    return std::any_of(FEnfants.begin(), FEnfants.end(), [](const auto& e) { return !e->EstSeparateur; });
}

QString TxNoeudNav::Rubrique() const { return FParent ? FParent->Texte() : QString(); }

QString TxNoeudNav::Chemin() const
{
    // The root has no label, so a heading gives its own text alone, while an entry gives both:
    // \"Tiers  /  Clients\".
    if (FParent && !FParent->Libelle.isEmpty())
        return FParent->Texte() + QStringLiteral("  /  ") + Texte();
    return Texte();
}

// ----- The tree ---------------------------------------------------------------

namespace {

// How an entry of a heading is made.
enum TxForme { fEcran, fListe, fSous, fSousListe, fSeparateur };

// One line of a heading. Rail is read for the two sub-entry forms only; in the others it is left
// empty and ignored. The texts are literals, so the tables can be constant and need no cleaning
// up.
struct TxLigneArbre {
    TxForme Forme;
    const char16_t* Cle;
    const char16_t* Libelle;
    const char16_t* Rail;
    const char16_t* MotsCles;
    const char16_t* Raccourci;
};

// A heading with its lines. Lignes may be null as long as NbLignes is 0, since the loop in
// Construire then never reads it.
struct TxRubriqueArbre {
    const char16_t* Cle;
    const char16_t* Libelle;
    int Glyphe;
    const char16_t* MotsCles;
    const char16_t* Raccourci;
    const TxLigneArbre* Lignes;
    int NbLignes;
};

constexpr TxLigneArbre Sep{fSeparateur, u"", u"", u"", u"", u""};

// A key's prefix does not tell its heading: ADMIN.UTILISATEURS stands here under PARAM, while
// PARAM.PAYS stands under Tiers. Code that needs the heading must ask the tree, as RubriqueDeCle
// does. Keys are also what rights and hidden entries refer to, so renaming one has effects beyond
// this table.
constexpr TxLigneArbre CParam[] = {
    {fEcran, u"PARAM.SOCIETE", u"Renseignements généraux", u"",
     u"societe raison sociale siret tva adresse societe mention facture legale penalite escompte", u""},
    Sep,
    {fEcran, u"ADMIN.UTILISATEURS", u"Utilisateurs et droits", u"",
     u"utilisateur compte login identifiant mot de passe droit acces autorisation profil habilitation groupe administrateur", u""},
    {fEcran, u"PARAM.DISPOSITIONS", u"Dispositions communes", u"", u"disposition vue colonnes commune imposee liste partage tous", u""},
    {fEcran, u"PARAM.PREFERENCES", u"Préférences", u"", u"preference option reglage comportement", u""},
    Sep,
    {fEcran, u"PARAM.DEVISES", u"Devises", u"", u"devise monnaie euro dollar franc suisse livre cours parite change taux iso 4217", u""},
    {fEcran, u"PARAM.COMPTABILITE", u"Comptabilité", u"",
     u"comptabilite compte comptable collectif auxiliaire racine 411 401 longueur justification acompte 4191 4091 journal "
     u"cheque encaisser 5112 ecart escompte transfert revue",
     u""},
    {fEcran, u"PARAM.TVA", u"Taux de TVA", u"", u"tva taux taxe", u""},
    {fEcran, u"PARAM.CATEGORIES", u"Catégories achats et ventes", u"", u"categorie tarifaire comptable", u""},
    Sep,
    {fEcran, u"PARAM.ETATS_TOUS", u"États", u"",
     u"etat suivi devis accepte refuse annule attente relance commercial article client fournisseur catalogue mort nouveaute "
     u"sortie collection definir garantie actif inactif",
     u""},
    {fEcran, u"PARAM.COMPTEURS", u"Compteurs et numérotation", u"",
     u"compteur numerotation numero prefixe sequence serie annee suivante calage releve facture devis", u""},
    Sep,
    {fEcran, u"PARAM.REGLEMENTS", u"Modes de règlement", u"", u"reglement paiement echeance delai fin de mois comptant", u""},
    {fEcran, u"PARAM.MOYENS_PAIEMENT", u"Moyens de paiement", u"",
     u"moyen paiement especes carte bancaire cb cheque virement prelevement ticket restaurant caisse", u""},
    {fEcran, u"PARAM.BANQUES", u"Banques", u"", u"banque compte bancaire iban bic caisse remise 512", u""},
    Sep,
    {fEcran, u"PARAM.ZONES_SUP", u"Zones supplémentaires", u"", u"zone supplementaire champ personnalise libre", u""},
};

// Sub-entries have to follow the entry they belong to, because nothing but the order links them.
// The order counts for rights too: PARAM.COMMISSIONS precedes PARAM.COMMISSIONS.BAREMES, so
// ClesDroitsNouveauCompte finds the second already covered by the first.
constexpr TxLigneArbre CTiers[] = {
    {fListe, u"TIERS.CLIENTS", u"Clients", u"", u"client acheteur compte prospect", u"Ctrl+1"},
    {fSousListe, u"TIERS.FAMILLES", u"Familles client", u"Familles", u"famille client classement gabarit categorie", u""},
    {fListe, u"TIERS.FOURNISSEURS", u"Fournisseurs", u"", u"fournisseur achat", u""},
    {fSousListe, u"TIERS.FAMILLES_FOURNISSEUR", u"Familles fournisseur", u"Familles",
     u"famille fournisseur classement statistique", u""},
    {fListe, u"TIERS.REPRESENTANTS", u"Représentants", u"", u"commercial vendeur commission", u""},
    {fSous, u"PARAM.COMMISSIONS", u"Calcul des commissions", u"Calcul des commissions", u"commission representant taux calcul", u""},
    {fSousListe, u"PARAM.COMMISSIONS.BAREMES", u"Barèmes de commission", u"Barèmes de commission",
     u"bareme commission representant taux tranche palier", u""},
    {fListe, u"TIERS.TRANSPORTEURS", u"Transporteurs", u"", u"transport livraison grille port", u""},
    {fSousListe, u"PARAM.GRILLES_TRANSPORT", u"Grilles transporteurs", u"Grilles", u"grille transport port frais poids tranche", u""},
    Sep,
    {fEcran, u"TIERS.MODIF_GROUPEE", u"Modification groupée", u"",
     u"masse lot multiple traitement groupe client fournisseur representant transporteur", u""},
    Sep,
    {fEcran, u"PARAM.CIVILITES", u"Civilités", u"", u"civilite monsieur madame titre politesse contact adresse", u""},
    {fEcran, u"PARAM.PAYS", u"Pays", u"", u"pays zone ue export iso prefixe tva intracommunautaire etranger", u""},
    {fEcran, u"PARAM.VILLES", u"Villes", u"", u"ville code postal cedex commune adresse retenue la poste", u""},
    {fEcran, u"PARAM.SECTEURS_GEO", u"Secteurs géographiques", u"",
     u"secteur geographique region zone tournee statistique commercial", u""},
};

// VOVN.PARC is under this heading by its place in the table alone. An unlisted key such as
// VOVN.FICHE would climb to VOVN, which is no node, and so have no heading.
constexpr TxLigneArbre CVehicules[] = {
    {fListe, u"VEHICULES.FICHIER", u"Véhicules", u"",
     u"vehicule voiture auto immatriculation plaque vin chassis carte grise kilometrage parc flotte", u""},
    {fSousListe, u"VEHICULES.MARQUES", u"Marques", u"Marques", u"marque constructeur vehicule", u""},
    {fSousListe, u"VEHICULES.MODELES", u"Modèles", u"Modèles", u"modele denomination commerciale vehicule marque", u""},
    {fSousListe, u"VEHICULES.PEINTURE", u"Tarifs peinture", u"Tarifs peinture",
     u"peinture code ingredient supplement prise en charge opaque metallise nacre vernis carrosserie", u""},
    {fSousListe, u"VEHICULES.ABATTEMENTS", u"Table d'abattement", u"Table d'abattement",
     u"abattement palier heures peinture ingredient pourcentage base de calcul", u""},
    {fListe, u"VOVN.PARC", u"Parc VO/VN", u"",
     u"vo vn occasion neuf parc vendre vente marge prix revient stock vehicule achat reprise", u""},
    {fListe, u"VEHICULES.CONTROLES", u"Contrôles techniques", u"",
     u"controle technique ct echeance relance contre-visite visite pollution rappel", u""},
};

// The PARAM entries placed here are outside the Administration heading, so EcranEnFenetre does not
// class them as windows and ClesDroitsNouveauCompte adds their keys one by one.
constexpr TxLigneArbre CCatalogue[] = {
    {fListe, u"CATALOGUE.ARTICLES", u"Pièces", u"", u"piece pneu fluide huile divers article produit reference designation", u"Ctrl+2"},
    {fSousListe, u"CATALOGUE.FAMILLES", u"Familles article", u"Familles", u"famille categorie classement rayon", u""},
    {fSousListe, u"CATALOGUE.GAMMES", u"Gammes", u"Gammes", u"gamme taille couleur declinaison variante attribut pointure", u""},
    {fSousListe, u"CATALOGUE.CONDITIONNEMENTS", u"Conditionnements", u"Conditionnements",
     u"colis carton palette sac emballage tare contenance code barre", u""},
    {fSous, u"PARAM.UNITES", u"Unités de mesure", u"Unités de mesure",
     u"unite mesure kilo tonne metre carre cube litre forfait ensemble sac colis heure decimale quantite", u""},
    {fListe, u"CATALOGUE.MO", u"Main-d'œuvre", u"",
     u"main oeuvre mo heure temps taux horaire mecanique carrosserie tolerie peinture", u""},
    {fListe, u"CATALOGUE.FORFAITS", u"Forfaits", u"", u"forfait vidange revision entretien nomenclature compose", u""},
    {fListe, u"CATALOGUE.ATELIERS", u"Ateliers", u"", u"atelier mecanique carrosserie peinture depannage bon de travail", u""},
    Sep,
    {fEcran, u"CATALOGUE.MODIF_GROUPEE", u"Modification groupée", u"", u"masse lot multiple traitement groupe article", u""},
    Sep,
    {fEcran, u"PARAM.TYPES_TARIFS", u"Types de tarifs", u"", u"type tarif grille", u""},
    {fListe, u"CATALOGUE.TARIFS", u"Tarifs et remises", u"", u"prix tarif remise barema condition", u""},
    {fSous, u"CATALOGUE.MAJ_TARIFS", u"Mise à jour des tarifs", u"Mise à jour", u"revalorisation augmentation pourcentage prix", u""},
    {fEcran, u"PARAM.ARRONDIS", u"Politiques d'arrondis", u"", u"arrondi decimale centime psychologique", u""},
};

// Shortcuts are looked up through the whole tree, so one given here must not be used under another
// heading.
constexpr TxLigneArbre CVentes[] = {
    {fListe, u"VENTES.DEVIS", u"Devis", u"", u"devis proposition offre chiffrage", u"Ctrl+3"},
    {fListe, u"VENTES.OR", u"Ordres de réparation", u"", u"or ordre reparation atelier travaux intervention reparer entretien", u""},
    {fListe, u"VENTES.CESSIONS", u"Cessions internes", u"",
     u"cession interne vehicule occasion vo pret garage prix revient cout remise en etat preparation", u""},
    {fListe, u"VENTES.COMMANDES", u"Commandes", u"", u"commande client carnet reliquat", u"Ctrl+4"},
    {fListe, u"VENTES.BL", u"Bons de livraison", u"", u"bl bon livraison expedition colis", u""},
    {fListe, u"VENTES.RETOURS", u"Bons de retour", u"", u"retour reprise sav marchandise refusee", u""},
    Sep,
    {fListe, u"VENTES.FACTURES", u"Factures", u"", u"facture facturation client echeance", u"Ctrl+5"},
    {fListe, u"VENTES.AVOIRS", u"Avoirs", u"", u"avoir note credit remboursement annulation", u""},
    {fEcran, u"VENTES.FACTURE_ELECTRONIQUE", u"Facture électronique", u"",
     u"facture electronique depot deposer plateforme pdp statut factur-x ubl cii encaissement declaration 212", u""},
    Sep,
    {fEcran, u"VENTES.TRANSFERTS", u"Transfert de documents", u"",
     u"transfert transformation devis vers commande generation masse regroupement facturation", u""},
    {fEcran, u"VENTES.PERIODIQUES", u"Factures périodiques", u"",
     u"periodique recurrent contrat abonnement mensuel facturation devis gabarit echeance", u""},
    Sep,
    {fEcran, u"PARAM.CLASSEURS", u"Classeurs", u"", u"classeur dossier classement document regroupement livj", u""},
    {fEcran, u"PARAM.PERIODICITES", u"Périodicités", u"",
     u"periodicite mensuelle annuelle hebdomadaire quotidienne echeance contrat recurrent", u""},
};

// Some labels are the same as in the sales, such as \"Commandes\" and \"Factures\". The keys tell
// them apart, and Chemin does so for the reader by putting the heading in front.
constexpr TxLigneArbre CAchats[] = {
    {fListe, u"ACHATS.DEMANDES_PRIX", u"Demandes de prix", u"", u"demande prix appel offre consultation fournisseur", u""},
    {fListe, u"ACHATS.COMMANDES", u"Commandes", u"", u"commande fournisseur approvisionnement", u"Ctrl+6"},
    {fListe, u"ACHATS.BR", u"Bons de réception", u"", u"br bon reception entree stock", u""},
    {fListe, u"ACHATS.RENVOIS", u"Renvois de marchandises", u"", u"renvoi retour fournisseur non conforme", u""},
    Sep,
    {fListe, u"ACHATS.FACTURES", u"Factures", u"", u"facture fournisseur controle rapprochement", u""},
    Sep,
    {fEcran, u"ACHATS.TRANSFERTS", u"Transfert de documents", u"", u"transfert transformation commande vers reception", u""},
};

constexpr TxLigneArbre CFinancier[] = {
    {fEcran, u"FINANCIER.ECHEANCIER_CLIENTS", u"Échéancier clients", u"", u"echeance echeancier client encours retard a recevoir", u""},
    {fEcran, u"FINANCIER.REGLEMENTS_CLIENTS", u"Règlements clients", u"",
     u"reglement encaissement client cheque virement carte espece lettrage e-reporting", u""},
    {fEcran, u"FINANCIER.RELEVES_CLIENTS", u"Relevés de factures", u"",
     u"releve factures client mensuel regroupement taxi flotte periode", u""},
    {fEcran, u"FINANCIER.RELANCES_CLIENTS", u"Relances clients", u"", u"relance impaye retard rappel client", u""},
    {fEcran, u"FINANCIER.REMISES_CHEQUES", u"Remises de chèques", u"", u"remise cheque banque bordereau depot", u""},
    {fEcran, u"FINANCIER.PRELEVEMENTS", u"Prélèvements", u"", u"prelevement sepa mandat rum ics lot fichier xml rejet banque", u""},
    {fEcran, u"FINANCIER.TVA_ENCAISSEMENTS", u"TVA sur les encaissements", u"",
     u"tva encaissement exigibilite prestation declaration ca3 periode taux", u""},
    Sep,
    {fEcran, u"FINANCIER.ECHEANCIER_FOURNISSEURS", u"Échéancier fournisseurs", u"", u"echeance echeancier fournisseur a payer", u""},
    {fEcran, u"FINANCIER.REGLEMENTS_FOURNISSEURS", u"Règlements fournisseurs", u"", u"reglement paiement fournisseur virement cheque", u""},
    {fEcran, u"FINANCIER.VIREMENTS", u"Virements fournisseurs", u"", u"virement sepa fournisseur lot fichier xml banque paiement", u""},
    Sep,
    {fEcran, u"FINANCIER.TRESORERIE", u"Trésorerie prévisionnelle", u"",
     u"tresorerie previsionnel flux encaissement decaissement echeance semaine mois", u""},
    {fEcran, u"FINANCIER.NIVEAUX_RELANCE", u"Niveaux de relance", u"",
     u"relance rappel mise en demeure penalite indemnite recouvrement delai", u""},
    {fEcran, u"FINANCIER.TRANSFERT_COMPTA", u"Transfert comptable", u"",
     u"transfert comptable comptabilite fec export comptable journal ecriture expert", u""},
};

constexpr TxLigneArbre CStocks[] = {
    {fEcran, u"STOCKS.SITUATION", u"Situation des stocks", u"", u"stock disponible reserve situation etat", u"Ctrl+7"},
    {fListe, u"STOCKS.MOUVEMENTS", u"Mouvements", u"", u"mouvement entree sortie transfert historique", u""},
    {fListe, u"STOCKS.INVENTAIRES", u"Inventaires", u"", u"inventaire comptage ecart regularisation borne", u""},
    Sep,
    {fEcran, u"STOCKS.REAPPRO", u"Réapprovisionnements", u"", u"reappro rupture seuil mini suggestion commande", u""},
    {fListe, u"STOCKS.FABRICATIONS", u"Fabrications", u"", u"fabrication ordre montage assemblage nomenclature", u""},
    Sep,
    {fListe, u"STOCKS.DEPOTS", u"Dépôts", u"", u"depot magasin entrepot principal", u""},
    {fListe, u"STOCKS.EMPLACEMENTS", u"Emplacements", u"", u"emplacement rayon rayonnage allee casier rangement picking", u""},
    {fListe, u"STOCKS.MOTIFS", u"Motifs de mouvement", u"", u"motif mouvement flux casse don vol reassort", u""},
};

// The OUTILS keys are shown under this heading although no heading bears that name, so a key below
// OUTILS that is not listed finds no heading by climbing.
constexpr TxLigneArbre CStats[] = {
    {fEcran, u"STATS.SYNTHESE", u"Synthèse de l'activité", u"", u"synthese ca chiffre affaires marge resultat", u""},
    Sep,
    {fEcran, u"STATS.CLIENTS", u"Par client", u"", u"client ca palmares top", u""},
    {fEcran, u"STATS.ARTICLES", u"Par article", u"", u"article rotation palmares top", u""},
    {fEcran, u"STATS.FOURNISSEURS", u"Par fournisseur", u"", u"fournisseur achat volume", u""},
    {fEcran, u"STATS.REPRESENTANTS", u"Par représentant", u"", u"representant commercial commission objectif", u""},
    Sep,
    {fEcran, u"STATS.COMPARATIVES", u"Comparatives", u"", u"comparatif evolution n-1 periode progression", u""},
    {fEcran, u"STATS.GEO", u"Répartition géographique", u"", u"geographique departement region carte secteur", u""},
    {fEcran, u"STATS.LIBRES", u"Éditions personnalisées", u"", u"edition libre requete personnalisee export", u""},
    {fListe, u"OUTILS.LISTE_AVANCEE", u"Liste avancée (SQL)", u"", u"sql requete libre select table jointure avancee", u""},
    {fEcran, u"OUTILS.ASSISTANT", u"Assistant IA", u"",
     u"ia intelligence artificielle assistant question claude chiffre combien qui", u""},
    {fListe, u"OUTILS.ASSISTANT_HISTORIQUE", u"Historique de l'assistant", u"",
     u"ia assistant historique questions reponses requetes compteur", u""},
};

// The two names of common e-mail services that ended the keywords of
// "Messagerie" are not kept.
constexpr TxLigneArbre CAdmin[] = {
    {fEcran, u"ADMIN.EDITIONS", u"Paramétrage des éditions", u"", u"edition modele etat fastreport mise en page", u""},
    {fEcran, u"ADMIN.MENU_TRAITEMENTS", u"Menu Traitements", u"",
     u"traitements menu options edition programme script executable adresse document parametrable", u""},
    Sep,
    {fEcran, u"ADMIN.IMPRIMANTES", u"Imprimantes", u"", u"imprimante bac papier peripherique", u""},
    {fEcran, u"PARAM.MESSAGERIE", u"Messagerie", u"", u"messagerie mail e-mail courriel smtp envoi serveur mot de passe", u""},
    Sep,
    {fEcran, u"ADMIN.IMPORT", u"Import", u"", u"import csv integration reprise", u""},
    {fEcran, u"ADMIN.EXPORT", u"Export", u"", u"export csv extraction comptable", u""},
    {fEcran, u"ADMIN.ARCHIVAGE", u"Archivage et purge", u"", u"archivage archive purge historique copie lecture seule", u""},
    Sep,
    {fEcran, u"ADMIN.JOURNAL", u"Journal des événements", u"", u"journal audit trace log evenement legal", u""},
    {fEcran, u"ADMIN.CONSOMMATION_IA", u"Consommation de l'assistant", u"",
     u"assistant ia consommation echanges jetons cout utilisateur poste", u""},
    Sep,
    {fEcran, u"ADMIN.CLOTURES", u"Clôtures et intégrité", u"",
     u"cloture integrite inalterabilite verification chaine empreinte reglement anti-fraude", u""},
    {fEcran, u"ADMIN.SAUVEGARDE", u"Sauvegarde et restauration", u"", u"sauvegarde backup gbak restauration restore", u""},
    Sep,
    {fEcran, u"ADMIN.MAINTENANCE", u"Maintenance de la base", u"", u"maintenance reorganisation sweep statistique index purge", u""},
    {fEcran, u"ADMIN.MISE_A_JOUR", u"Mise à jour du logiciel", u"",
     u"mise a jour version nouvelle installer telecharger installateur postes site", u""},
};

// The length is deduced from the array at compile time, so a line added to a table is counted
// without changing a number elsewhere.
template <size_t N>
constexpr int Nb(const TxLigneArbre (&)[N])
{
    return int(N);
}

// The order here is the order of the headings. ACCUEIL and TRAIT have no lines: the first is a
// screen by itself, and the second receives its entries later from DefinirTraitements.
const TxRubriqueArbre CRubriques[] = {
    {u"ACCUEIL", u"Accueil", GlypheAccueil, u"tableau de bord kpi synthese", u"Ctrl+0", nullptr, 0},
    {u"PARAM", u"Administration", GlypheAdministration, u"", u"", CParam, Nb(CParam)},
    {u"TIERS", u"Tiers", GlyphePersonnes, u"", u"", CTiers, Nb(CTiers)},
    {u"VEHICULES", u"Véhicules", GlypheVoiture, u"", u"", CVehicules, Nb(CVehicules)},
    {u"CATALOGUE", u"Catalogue", GlypheColis, u"", u"", CCatalogue, Nb(CCatalogue)},
    {u"VENTES", u"Ventes", GlypheChariot, u"", u"", CVentes, Nb(CVentes)},
    {u"ACHATS", u"Achats", GlyphePanier, u"", u"", CAchats, Nb(CAchats)},
    {u"FINANCIER", u"Financier", GlypheBanque, u"", u"", CFinancier, Nb(CFinancier)},
    {u"STOCKS", u"Stocks", GlypheCalques, u"", u"", CStocks, Nb(CStocks)},
    {u"STATS", u"Statistiques", GlypheStatistiques, u"", u"", CStats, Nb(CStats)},
    {u"TRAIT", u"Traitements", GlypheEclair, u"", u"", nullptr, 0},
    {u"ADMIN", u"Paramètres", GlypheReglages, u"", u"", CAdmin, Nb(CAdmin)},
};

QString S(const char16_t* t) { return QString::fromUtf16(t); }

// Keys are stored and looked up in this one form, in the index and in the hidden set alike; using
// a raw key on either side would miss entries.
QString Normaliser(const QString& cle) { return CleDroitNormalisee(cle); }

std::unique_ptr<TxNavigation>& Unique()
{
    static std::unique_ptr<TxNavigation> instance;
    return instance;
}

} // namespace

TxNavigation::TxNavigation() : FRacine(std::make_unique<TxNoeudNav>()) { Construire(); }

// Created at first use and again after Liberer, in both cases from the tables, so hidden entries
// and the entries of TRAIT have to be set again. Construire must not call Navigation(): the
// pointer is set only once the constructor has returned, and the call would recurse.
TxNavigation& TxNavigation::Instance()
{
    auto& u = Unique();
    if (!u)
        u.reset(new TxNavigation());
    return *u;
}

// Destroys the nodes as well, so node pointers obtained earlier, including those in search
// results, must no longer be used.
void TxNavigation::Liberer() { Unique().reset(); }

TxNavigation& Navigation() { return TxNavigation::Instance(); }

// Turns the tables into nodes, heading by heading. Entries receive glyph 0, as the picture belongs
// to the heading; GlypheDeRubrique finds it from any key below.
void TxNavigation::Construire()
{
    for (const TxRubriqueArbre& r : CRubriques) {
        TxNoeudNav* rubrique = FRacine->Ajouter(S(r.Cle), S(r.Libelle), r.Glyphe, S(r.MotsCles), S(r.Raccourci));
        for (int i = 0; i < r.NbLignes; ++i) {
            const TxLigneArbre& l = r.Lignes[i];
            switch (l.Forme) {
            case fSeparateur:
                rubrique->AjouterSeparateur();
                break;
            case fEcran:
                rubrique->Ajouter(S(l.Cle), S(l.Libelle), 0, S(l.MotsCles), S(l.Raccourci));
                break;
            case fListe:
                rubrique->AjouterListe(S(l.Cle), S(l.Libelle), 0, S(l.MotsCles), S(l.Raccourci));
                break;
            case fSous:
            case fSousListe:
                // Both sub-entry forms share this call; the comparison sets the list flag, true
                // for fSousListe and false for fSous.
                rubrique->AjouterSous(S(l.Cle), S(l.Libelle), S(l.Rail), S(l.MotsCles), l.Forme == fSousListe, S(l.Raccourci));
                break;
            }
        }
        if (rubrique->Cle == QLatin1String("TRAIT"))
            rubrique->Parametrable = true;
    }
    // Done once the tree is complete, so a single walk from the root records the headings and
    // their entries.
    Indexer(FRacine.get());
}

// Walks the descendants of noeud and not noeud itself, so the root, which has no key, is left out.
// If two nodes shared a key, the later one would replace the earlier in the index.
void TxNavigation::Indexer(TxNoeudNav* noeud)
{
    for (const auto& e : noeud->Enfants()) {
        if (!e->EstSeparateur && !e->Cle.isEmpty())
            FIndex.insert(Normaliser(e->Cle), e.get());
        Indexer(e.get());
    }
}

// Looks for the exact key after normalising and returns null when it is empty or unknown. Climbing
// to a parent key is left to RubriqueDeCle and TitreFonction.
TxNoeudNav* TxNavigation::Trouver(const QString& cle) const
{
    if (cle.isEmpty())
        return nullptr;
    return FIndex.value(Normaliser(cle), nullptr);
}

// Compares without regard to case, so \"ctrl+1\" finds the clients. The empty text is turned away
// first, as it would match the many entries that have no shortcut.
TxNoeudNav* TxNavigation::TrouverParRaccourci(const QString& raccourci) const
{
    const QString r = Rogner(raccourci);
    if (r.isEmpty())
        return nullptr;
    for (TxNoeudNav* n : FIndex)
        if (n->Raccourci.compare(r, Qt::CaseInsensitive) == 0)
            return n;
    return nullptr;
}

void TxNavigation::Masquer(const QString& cle, bool masque)
{
    const QString k = Normaliser(cle);
    // An unchanged state returns without calling OnChangement, so repeating a setting does not
    // cause a refresh. Showing a key that was never hidden is such a case.
    if (FMasques.value(k, false) == masque)
        return;
    FMasques.insert(k, masque);
    if (OnChangement)
        OnChangement();
}

bool TxNavigation::Masquee(const QString& cle) const
{
    // The rail asks for each of its entries at every opening: nothing to
    // normalise when nothing was ever hidden.
    return !FMasques.isEmpty() && FMasques.value(Normaliser(cle), false);
}

// Both conditions are needed: a right to view the key, and no preference hiding it. Chercher also
// asks Masquee alone, to tell which of the two said no.
bool TxNavigation::Visible(const QString& cle) const { return Session().A(cle, dVoir) && !Masquee(cle); }

bool TxNavigation::RubriqueVisible(const TxNoeudNav* noeud) const
{
    if (!noeud)
        return false;
    // A heading is normally shown when at least one of its entries is visible, whatever the right
    // on its own key. TRAIT is judged by its own key instead, since its entries are set at run
    // time.
    if (noeud->Parametrable || !noeud->EstRubrique())
        return Visible(noeud->Cle);
    for (const auto& e : noeud->Enfants())
        if (!e->EstSeparateur && Visible(e->Cle))
            return true;
    return false;
}

// Replaces the whole content of TRAIT, so an empty list empties the heading. Pointers to its
// former entries are invalid afterwards, and OnChangement is called even when the new list equals
// the old one.
void TxNavigation::DefinirTraitements(const QVector<TxEntreeNav>& entrees)
{
    TxNoeudNav* trait = Trouver(QStringLiteral("TRAIT"));
    if (!trait)
        return;
    // The dot limits the purge to keys below the heading: TRAIT.X goes, while TRAIT itself stays
    // findable. The index is purged before ViderEnfants because it holds plain pointers to the
    // nodes destroyed there. Entries are recognised by this prefix, so their keys have to start
    // with it.
    const QString prefixe = Normaliser(QStringLiteral("TRAIT")) + u'.';
    for (auto it = FIndex.begin(); it != FIndex.end();)
        it = it.key().startsWith(prefixe) ? FIndex.erase(it) : std::next(it);
    trait->ViderEnfants();
    for (const TxEntreeNav& e : entrees) {
        if (e.Separateur) {
            trait->AjouterSeparateur();
            continue;
        }
        TxNoeudNav* n = trait->Ajouter(e.Cle, e.Libelle, 0, e.MotsCles, QString());
        n->Sorte = e.Sorte;
        n->Cible = e.Cible;
        n->Arguments = e.Arguments;
    }
    Indexer(trait);
    if (OnChangement)
        OnChangement();
}

// ----- Key functions ----------------------------------------------------------------

TxNoeudNav* RubriqueDeCle(const QString& cle)
{
    // Finds the heading of a key that need not be in the tree. For VENTES.FACTURES.X#12 the part
    // from # is cut, VENTES.FACTURES.X is unknown, VENTES.FACTURES is found, and its heading
    // VENTES is returned. Null when no part of the key is known.
    QString k = cle;
    const qsizetype diese = k.indexOf(u'#');
    if (diese >= 0)
        k.truncate(diese);
    TxNavigation& nav = Navigation();
    TxNoeudNav* n = nav.Trouver(k);
    while (!n && !k.isEmpty()) {
        const qsizetype p = k.lastIndexOf(u'.');
        k.truncate(p < 0 ? 0 : p);
        n = nav.Trouver(k);
    }
    if (!n || !n->Parent())
        return nullptr;
    // Climbs until the node's parent is the root, which alone has no parent. A heading is thus
    // returned as it is, and an entry gives the heading it stands under, Tiers for PARAM.PAYS.
    while (n->Parent() && n->Parent()->Parent())
        n = n->Parent();
    return n;
}

int GlypheDeRubrique(const QString& cle)
{
    const TxNoeudNav* n = RubriqueDeCle(cle);
    return n ? n->Glyphe : 0;
}

// Tells whether a screen opens in a window of its own. The listed keys do so wherever they stand
// in the menu; otherwise it is the heading that decides: PARAM.DEVISES is under PARAM and gives
// true, PARAM.PAYS is under Tiers and gives false.
bool EcranEnFenetre(const QString& cle)
{
    static const char* const fenetres[] = {"TIERS.MODIF_GROUPEE", "CATALOGUE.MODIF_GROUPEE", "ADMIN.SAUVEGARDE",
                                           "ADMIN.UTILISATEURS", "ADMIN.MISE_A_JOUR"};
    for (const char* f : fenetres)
        if (cle.compare(QLatin1String(f), Qt::CaseInsensitive) == 0)
            return true;
    const TxNoeudNav* r = RubriqueDeCle(cle);
    return r && r->Cle == QLatin1String("PARAM");
}

// Lists headings without regard to the user's rights. Parametrable is tested as well so that TRAIT
// is kept while it has no entries.
QStringList ClesRubriques()
{
    QStringList r;
    for (const auto& e : Navigation().Racine()->Enfants())
        if (!e->EstSeparateur && e->Cle.compare(QLatin1String("ADMIN"), Qt::CaseInsensitive) != 0
            && (e->EstRubrique() || e->Parametrable))
            r << e->Cle;
    return r;
}

namespace {

// True for the key itself or one below it. PARAM.TVA is below PARAM, but PARAMETRE is not, because
// the character after the root must be a dot. The length is tested first so that at() stays within
// the text.
bool EstCleDe(const QString& cle, const QString& racine)
{
    return cle.compare(racine, Qt::CaseInsensitive) == 0
        || (cle.size() > racine.size() && cle.at(racine.size()) == u'.' && cle.startsWith(racine, Qt::CaseInsensitive));
}

} // namespace

// Works in two passes: the heading keys first, without ADMIN and PARAM, then the PARAM entries
// standing under those headings. As the headings are all in r before the second pass, each entry
// can be tested against what is already granted.
QStringList ClesDroitsNouveauCompte()
{
    QStringList r;
    QVector<const TxNoeudNav*> rubriques;
    for (const auto& e : Navigation().Racine()->Enfants()) {
        if (e->EstSeparateur || e->Cle.isEmpty() || !(e->EstRubrique() || e->Parametrable))
            continue;
        if (EstCleDe(e->Cle, QStringLiteral("ADMIN")) || EstCleDe(e->Cle, QStringLiteral("PARAM")))
            continue;
        r << e->Cle;
        rubriques << e.get();
    }
    // The settings of the Administration's key kept under another heading
    // (civilities, countries, units…): PARAM's row opened them, their own
    // rows do now. Nothing the heading rows never opened is added.
    for (const TxNoeudNav* rubrique : rubriques)
        for (const auto& n : rubrique->Enfants()) {
            if (n->EstSeparateur || !EstCleDe(n->Cle, QStringLiteral("PARAM")))
                continue;
            // r grows during the loop, so an earlier entry can cover a later one: once
            // PARAM.COMMISSIONS is in, PARAM.COMMISSIONS.BAREMES is not added.
            const bool couverte = std::any_of(r.cbegin(), r.cend(), [&](const QString& c) { return EstCleDe(n->Cle, c); });
            if (!couverte)
                r << n->Cle;
        }
    return r;
}

// Names a function by the nearest known key above it, in the current language: VENTES.BL.X gives
// the text of VENTES.BL. The part from # is ignored, and the result is empty when no part of the
// key is known.
QString TitreFonction(const QString& cle)
{
    QString k = Rogner(cle);
    if (const qsizetype diese = k.indexOf(u'#'); diese >= 0)
        k.truncate(diese);
    while (!k.isEmpty()) {
        if (const TxNoeudNav* n = Navigation().Trouver(k); n && !n->Libelle.isEmpty())
            return n->Texte();
        const qsizetype p = k.lastIndexOf(u'.');
        if (p < 0)
            break;
        k.truncate(p);
    }
    return QString();
}

void InstallerNavigation()
{
    // The hooks call Navigation() at each use and keep no node, so they follow changes of the tree
    // and still work after Liberer.
    SurTitreFonction = [](const QString& cle) { return TitreFonction(cle); };
    // Takes the exact key and does not climb as the title does, so an unknown key has an empty
    // path.
    SurCheminEcran = [](const QString& cle) {
        const TxNoeudNav* n = Navigation().Trouver(cle);
        return n ? n->Chemin() : QString();
    };
    SurClesDroitsParDefaut = [] { return ClesDroitsNouveauCompte(); };
    SurCheminsEcrans = [] {
        QVector<TxCodeLibelle> r;
        // A std::function held in a variable lets the lambda call itself through its reference
        // capture. The walk takes in headings and entries without testing rights, skipping
        // separators and the root, which has no key.
        const std::function<void(const TxNoeudNav&)> parcourir = [&](const TxNoeudNav& n) {
            if (!n.EstSeparateur && !n.Cle.isEmpty())
                r.append({n.Cle, n.Chemin(), 0, QString()});
            for (const auto& e : n.Enfants())
                parcourir(*e);
        };
        parcourir(*Navigation().Racine());
        return r;
    };
}

// ----- Search ------------------------------------------------------------------

namespace {

// The characters that split a label into words for the word-start test. An apostrophe is not among
// them, so what follows one is not taken as the start of a word.
bool SeparateurMot(QChar c)
{
    const char16_t u = c.unicode();
    return u == u' ' || u == u'/' || u == u'-' || u == u'(' || u == u')';
}

// The score of a candidate for a question already trimmed and folded.
int ScorePlie(const QString& q, const QString& candidat)
{
    // The score falls by tiers, exact, start, start of a word, contained, letters in order, with
    // shorter candidates ahead within a tier. Against \"devis\", \"devis\" gives 1000, \"dev\" 800
    // - 5 = 795, \"vis\" 400 - 2 - 1 = 397 and \"dvs\" 150 - 1 = 149. An empty side gives 0,
    // meaning no match.
    if (q.isEmpty())
        return 0;
    const QString c = PlierTexte(candidat);
    if (c.isEmpty())
        return 0;
    const int lc = int(c.size());
    if (c == q)
        return 1000;
    if (c.startsWith(q))
        return 800 - lc;
    // Goes word by word through the candidate. \"perio\" begins the second word of \"factures
    // periodiques\", 20 characters long, and scores 580. The question has to fit within one word,
    // so one that contains a blank goes on to the test below.
    for (qsizetype i = 0; i < c.size();) {
        while (i < c.size() && SeparateurMot(c[i]))
            ++i;
        const qsizetype debut = i;
        while (i < c.size() && !SeparateurMot(c[i]))
            ++i;
        if (i > debut && i - debut >= q.size() && QStringView(c).mid(debut, i - debut).startsWith(q))
            return 600 - lc;
    }
    const qsizetype position = c.indexOf(q);
    if (position >= 0)
        return 400 - int(position) - lc / 4;
    // Last resort: the letters of the question are sought in order with gaps allowed. j advances
    // on each one found, and reaches the end only if none is missing.
    qsizetype j = 0;
    for (qsizetype i = 0; i < c.size() && j < q.size(); ++i)
        if (c[i] == q[j])
            ++j;
    if (j == q.size())
        return 150 - lc / 4;
    return 0;
}

} // namespace

// Trims and folds the question, which ScorePlie expects already done; the candidate is folded
// inside it.
int ScoreTexte(const QString& question, const QString& candidat) { return ScorePlie(PlierTexte(Rogner(question)), candidat); }

QVector<TxResultatRecherche> TxNavigation::Rechercher(const QString& texte, int max) const { return Chercher(texte, max, false); }

QVector<TxResultatRecherche> TxNavigation::RechercherAvecReserves(const QString& texte, int max) const
{
    return Chercher(texte, max, true);
}

// Common to both searches; reserves adds the screens refused by a right, marked as such. Headings
// are walked and not returned, so a result is an entry that can be opened. A blank text gives no
// result.
QVector<TxResultatRecherche> TxNavigation::Chercher(const QString& texte, int max, bool reserves) const
{
    QVector<TxResultatRecherche> r;
    const QString q = PlierTexte(Rogner(texte));
    if (q.isEmpty())
        return r;
    const auto contient = [&q](const QString& candidat) { return PlierTexte(candidat).contains(q); };
    // Depth-first, children in order; a heading's own match is worked out
    // once for all its screens.
    std::function<void(const TxNoeudNav*, bool, bool)> parcourir = [&](const TxNoeudNav* noeud, bool bonus, bool reel) {
        for (const auto& e : noeud->Enfants()) {
            if (e->EstSeparateur)
                continue;
            if (e->EstRubrique()) {
                // The bonus depends on this heading alone and replaces the one received from
                // above. The translated text and the French label are both tried, so either
                // wording finds the heading.
                const bool sousBonus = ScorePlie(q, e->Texte()) > 0 || ScorePlie(q, e->Libelle) > 0;
                parcourir(e.get(), sousBonus, contient(e->Texte()) || contient(e->Libelle));
                continue;
            }
            bool reserve = false;
            if (!Visible(e->Cle)) {
                // Hidden by a preference stays hidden; refused by a right is said.
                if (!reserves || Masquee(e->Cle))
                    continue;
                reserve = true;
            }
            int s = std::max(ScorePlie(q, e->Texte()), ScorePlie(q, e->Libelle));
            // Keywords count for what they hold, not for letters strewn
            // across a long list of words.
            const bool motCle = contient(e->MotsCles);
            // A keyword hit counts for a third, to stay behind a similar hit in a label. \"iban\"
            // begins a word in the 49 characters of the keywords of PARAM.BANQUES: 600 - 49 = 551,
            // hence 183.
            const int k = motCle ? ScorePlie(q, e->MotsCles) : 0;
            if (k > 0)
                s = std::max(s, k / 3);
            // Added even when the entry itself scored 0, so typing the name of a heading brings up
            // its screens: with \"tiers\", Clients is found with 40 by this bonus alone.
            if (bonus)
                s += 40;
            if (s > 0)
                r.append({e.get(), s, contient(e->Texte()) || contient(e->Libelle) || motCle || (bonus && reel), reserve});
        }
    };
    const TxNoeudNav* racine = FRacine.get();
    parcourir(racine, ScorePlie(q, racine->Texte()) > 0 || ScorePlie(q, racine->Libelle) > 0,
              contient(racine->Texte()) || contient(racine->Libelle));
    // What holds the text comes before what only scatters its letters.
    std::stable_sort(r.begin(), r.end(), [](const TxResultatRecherche& a, const TxResultatRecherche& b) {
        // Sorted by real containment, then score, then name; the stable sort leaves full ties in
        // menu order. \"commandes\" scores 1000 for both the sales and the purchase entry of that
        // name, and the sales one stays first.
        if (a.Reel != b.Reel)
            return a.Reel;
        if (a.Score != b.Score)
            return a.Score > b.Score;
        return ComparerNoms(a.Noeud->Texte(), b.Noeud->Texte()) < 0;
    });
    // Cut after the sort, so the best results are the ones kept. A negative max is treated as 0.
    if (r.size() > std::max(0, max))
        r.resize(std::max(0, max));
    return r;
}

// What to propose before anything is typed: visible entries that have a shortcut, in menu order.
// With full rights and max 3 these are ACCUEIL, TIERS.CLIENTS and CATALOGUE.ARTICLES.
QVector<TxResultatRecherche> TxNavigation::Suggestions(int max) const
{
    QVector<TxResultatRecherche> r;
    std::function<void(const TxNoeudNav*)> parcourir = [&](const TxNoeudNav* noeud) {
        for (const auto& e : noeud->Enfants()) {
            // Tested at each step of each level, so once the list is full the outer levels stop as
            // well; a max of 0 or less gives an empty list.
            if (r.size() >= max)
                return;
            if (!e->EstSeparateur && !e->Raccourci.isEmpty() && Visible(e->Cle))
                r.append({e.get(), 0});
            parcourir(e.get());
        }
    };
    parcourir(FRacine.get());
    return r;
}

} // namespace zov
