/*
 * Turns one file line into an article or a labour entry, looked up by its code, and writes it with
 * all that hangs on it. The line is first read into memory and checked, with an EZov for a cell it
 * refuses; one transaction then stores the family to create, the article and its dependent
 * records. Type and nature are settled first, because a new article is built from them before the
 * other cells are laid over it. The report's counters move only when the line is ignored or after
 * the transaction has succeeded.
 */
#include "screens/30-exchange/data/ImportArticles.h"

#include "screens/30-exchange/data/ImportBilan.h"
#include "screens/30-exchange/data/ImportRorade.h"
#include "screens/30-exchange/data/ImportValeurs.h"

#include "core/Connexion.h"
#include "core/Format.h"
#include "core/Langue.h"
#include "core/Zones.h"
#include "data/catalogue/Articles.h"
#include "data/catalogue/Rorade.h"
#include "data/reference/Familles.h"

namespace zov {

namespace {

// One of the words, upper-cased, or EZov with the message.
QString MotParmi(const QString& valeur, const QStringList& mots, const char* message)
{
    // The word is compared and returned in upper case, so "fifo" in the file is stored as "FIFO";
    // mots must therefore hold upper-case words.
    const QString m = TxImport::Majuscules(valeur);
    if (!mots.contains(m))
        throw EZov(Format(Traduire(QString::fromUtf8(message)), {m}));
    return m;
}

} // namespace

namespace TxImport {

bool ImporterArticle(TxQuoiImport quoi, const TxTableauFichier& tableau, int ligne, const TxCorrespondanceImport& corr,
                     TxBilanImport& bilan)
{
    const TxChampsImport champs = Champs(quoi);
    const TxLigneImport v(tableau, ligne, corr, champs);
    const QString code = v("CODE");
    if (code.isEmpty())
        throw EZov(Traduire(QStringLiteral("le code manque")));
    const int32_t id = Connexion().ScalaireEntier(QStringLiteral("SELECT ID_ARTICLE FROM ARTICLES WHERE CODE = ?"), {code}, 0);
    // An article already on file stops here when updating is off, before its other cells are read,
    // so a bad price or an unknown family on such a line does not cause a refusal.
    if (id > 0 && !corr.MettreAJour) {
        ++bilan.NbIgnorees;
        return false;
    }

    const QString typeLigne = TxImport::Majuscules(v("TYPE"));
    // A labour file has no nature column to consult. For articles, a blank cell leaves the nature
    // empty, which later means that the stored nature is kept.
    QString nature = quoi == qiMainOeuvre ? QStringLiteral("MO") : TxImportRivura::NatureDepuisTexte(v("NATURE"));
    TxArticle a;
    if (id > 0)
        a = TxArticles::Lire(id);
    else {
        // For a new article a TYPE cell wins over the type drawn from the nature. With both cells
        // blank the nature becomes PIECE and the type follows from it; with only TYPE filled the
        // nature stays empty.
        QString type = typeLigne;
        if (type.isEmpty()) {
            if (nature.isEmpty())
                nature = QStringLiteral("PIECE");
            type = TxImportRivura::TypeDeNature(nature, v.OuiNon("GESTION_STOCK", false));
        }
        if (type.isEmpty())
            type = QStringLiteral("UNITE");
        a = TxArticles::Nouveau(type);
        a.Code = code;
        TxImportRivura::PreparerArticleNeuf(a, nature);
    }
    // This also guards an update: the TYPE cell is not applied to an existing article, so a nature
    // that would need another type refuses the line.
    if (!nature.isEmpty() && !NatureConvient(nature, a.TypeArticle))
        throw EZov(Format(Traduire(QStringLiteral("la nature « %s » ne convient pas à cette fiche (type %s)")),
                          {LibelleNature(nature), a.TypeArticle}));

    TxImport::Poser(a.Libelle, v("LIBELLE"));
    if (Rogner(a.Libelle).isEmpty())
        throw EZov(Traduire(QStringLiteral("le libellé manque")));
    // An unknown family is only remembered here and created inside the transaction, so a line
    // refused further down has not created it.
    QString familleACreer;
    const QString famille = v("FAMILLE");
    if (!famille.isEmpty()) {
        if (!TxFamillesArticle::Existe(famille)) {
            if (!corr.CreerFamilles)
                throw EZov(Format(Traduire(QStringLiteral("famille d'articles « %s » inconnue")), {famille}));
            familleACreer = famille;
        }
        a.Famille = famille;
    }

    TxImport::Poser(a.CodeBarre, v("CODE_BARRE"));
    a.PrixBaseHt = v.Montant("PRIX_VENTE_HT", a.PrixBaseHt);
    a.DernierPrixAchat = v.Montant("PRIX_ACHAT", a.DernierPrixAchat);
    // Read after PRIX_ACHAT, so the hourly cost wins when a line carries both, and it also
    // replaces Pamp.
    if (!v("COUT_HORAIRE").isEmpty()) {
        a.DernierPrixAchat = v.Montant("COUT_HORAIRE", a.DernierPrixAchat);
        a.Pamp = a.DernierPrixAchat;
    }
    TxImport::Poser(a.CodeTva, v("TVA"));
    TxImport::Poser(a.UniteVente, v("UNITE_VENTE"));
    TxImport::Poser(a.UniteStockage, v("UNITE_STOCKAGE"));
    a.GestionStock = v.OuiNon("GESTION_STOCK", a.GestionStock);
    a.StockMinimum = v.Nombre("STOCK_MINIMUM", a.StockMinimum);
    a.StockMaximum = v.Nombre("STOCK_MAXIMUM", a.StockMaximum);
    a.PoidsNet = v.Nombre("POIDS_NET", a.PoidsNet);
    TxImport::Poser(a.Descriptif, v("DESCRIPTIF"));
    TxImport::Poser(a.Note, v("NOTE"));
    a.Actif = v.OuiNon("ACTIF", a.Actif);
    if (const QString g = v("GAMME1"); !g.isEmpty())
        a.IdGamme1 = IdGamme(g);
    if (const QString g = v("GAMME2"); !g.isEmpty())
        a.IdGamme2 = IdGamme(g);
    a.PrixBaseTtc = v.Montant("PRIX_VENTE_TTC", a.PrixBaseTtc);
    a.Coefficient = v.Nombre("COEFFICIENT", a.Coefficient);
    a.Frais = v.Montant("FRAIS", a.Frais);
    a.PrixRevientRef = v.Montant("PRIX_REVIENT", a.PrixRevientRef);

    if (const QString val = v("VALORISATION"); !val.isEmpty())
        a.Valorisation = MotParmi(val, {"DERPA", "PAMP", "FIFO", "LIFO", "LOT"},
                                  "valorisation « %s » inconnue (DERPA, PAMP, FIFO, LIFO ou LOT)");
    a.EquivStockageVente = v.Nombre("EQUIV_STOCKAGE_VENTE", a.EquivStockageVente);
    a.CoeffFacturation = v.Nombre("COEFF_FACTURATION", a.CoeffFacturation);
    a.QteMiniFacturation = v.Nombre("QTE_MINI_FACTURATION", a.QteMiniFacturation);
    a.JoursAvantPeremption = v.Jours("JOURS_PEREMPTION", a.JoursAvantPeremption);
    a.Longueur = v.Nombre("LONGUEUR", a.Longueur);
    a.Largeur = v.Nombre("LARGEUR", a.Largeur);
    a.Epaisseur = v.Nombre("EPAISSEUR", a.Epaisseur);
    a.PoidsBrut = v.Nombre("POIDS_BRUT", a.PoidsBrut);
    a.Tare = v.Nombre("TARE", a.Tare);
    a.NbParColis = v.Nombre("NB_PAR_COLIS", a.NbParColis);
    if (const QString fp = v("FACTURATION_POIDS"); !fp.isEmpty())
        a.FacturationPoids = MotParmi(fp, {"POIDS_NET", "POIDS_NET_QTE"},
                                      "facturation au poids « %s » inconnue (POIDS_NET ou POIDS_NET_QTE)");
    a.FabricationPrealable = v.OuiNon("FABRICATION_PREALABLE", a.FabricationPrealable);
    a.PrestationHoraire = v.OuiNon("PRESTATION_HORAIRE", a.PrestationHoraire);

    const QString vente = v("COMPTE_VENTE"), achat = v("COMPTE_ACHAT");
    if (!vente.isEmpty() || !achat.isEmpty()) {
        // Accounts are kept per VAT code, so this has to follow the reading of the TVA cell. When
        // only one of the two accounts is given, the other is taken from the present entry for
        // that code.
        const QString tva = Rogner(a.CodeTva);
        if (tva.isEmpty())
            throw EZov(Traduire(QStringLiteral("un compte de vente ou d'achat exige le taux de TVA de l'article")));
        const TxCompteArticle actuel = a.CompteDe(tva);
        a.DefinirCompte(tva, vente.isEmpty() ? actuel.CompteVente : vente, achat.isEmpty() ? actuel.CompteAchat : achat,
                        QString(), QString());
    }

    if (const QString fournisseur = v("FOURNISSEUR"); !fournisseur.isEmpty()) {
        const int32_t idTiers = Connexion().ScalaireEntier(
            QStringLiteral("SELECT ID_TIERS FROM TIERS WHERE TYPE_TIERS = 'FOURNISSEUR' AND CODE = ?"), {fournisseur}, 0);
        if (idTiers <= 0)
            throw EZov(Format(Traduire(QStringLiteral("fournisseur « %s » inconnu")), {fournisseur}));
        int index = -1;
        for (int i = 0; i < a.Fournisseurs.size(); ++i)
            if (a.Fournisseurs[i].IdTiers == idTiers)
                index = i;
        if (index < 0) {
            TxFournisseurArticle f;
            f.IdTiers = idTiers;
            f.CodeTiers = fournisseur;
            f.Actif = true;
            a.Fournisseurs << f;
            index = int(a.Fournisseurs.size()) - 1;
        }
        // The supplier named by the line becomes the only main one; the others stay linked but
        // lose the flag.
        for (int i = 0; i < a.Fournisseurs.size(); ++i)
            a.Fournisseurs[i].Principal = i == index;
        // The reference is taken after the append above, which may move the elements of the
        // vector.
        TxFournisseurArticle& f = a.Fournisseurs[index];
        TxImport::Poser(f.Reference, v("REF_FOURNISSEUR"));
        if (!v("PRIX_ACHAT_FOURNISSEUR").isEmpty()) {
            f.PrixAchat = v.Montant("PRIX_ACHAT_FOURNISSEUR", f.PrixAchat);
            f.DatePrixAchat = DateHeure::Aujourdhui();
        }
        f.DelaiLivraison = v.Jours("DELAI_LIVRAISON", f.DelaiLivraison);
        f.MiniCommande = v.Nombre("MINI_COMMANDE", f.MiniCommande);
    }

    QVector<TxZone> zones;
    QVariantList valeurs;
    ValeursZones(quoi, champs, tableau, ligne, corr, zones, valeurs);
    const QString peinture = v("PEINTURE"), atelier = v("ATELIER");
    QStringList techniques;
    // The values are collected in the order of ClesTechniques, since ImporterTechnique finds them
    // by position.
    for (const QString& cle : TxImportRivura::ClesTechniques())
        techniques << v.Valeur(cle);

    bool atelierCree = false;
    // The family has to exist before the article that names it, and the article has to be saved to
    // give the id used by the rest. ImporterTechnique reads back the nature that ImporterRivura
    // has just stored, so it must come after it. An exception undoes all of these writes together.
    Connexion().DansTransaction([&] {
        if (!familleACreer.isEmpty()) {
            TxFamilleArticle f = TxFamillesArticle::Nouveau();
            f.Code = familleACreer;
            f.Libelle = familleACreer;
            TxFamillesArticle::Enregistrer(f);
        }
        const int32_t enregistre = TxArticles::Enregistrer(a);
        atelierCree = TxImportRivura::ImporterRivura(enregistre, nature, peinture, atelier);
        TxImportRivura::ImporterTechnique(enregistre, techniques);
        if (!zones.isEmpty())
            TxZones::Ecrire(QStringLiteral("ARTICLE"), enregistre, zones, valeurs);
    });
    if (!familleACreer.isEmpty())
        ++bilan.NbFamillesCreees;
    if (atelierCree)
        ++bilan.NbAteliersCrees;
    ++(id > 0 ? bilan.NbMisesAJour : bilan.NbCreees);
    return true;
}

} // namespace TxImport

} // namespace zov
