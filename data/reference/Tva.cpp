/*
 * Reads, saves and deletes VAT codes, and answers the questions about rates, exemptions and
 * accounts that documents ask. A record comes from Lire or Nouveau and goes back through
 * Enregistrer, which fills missing accounts from a root and the code, then writes the TVA row and
 * its TVA_COMPTES rows in one transaction. Rate lookups take another path: a copy kept per
 * connection outside a transaction, the table itself inside one. A write to the table must
 * therefore be followed by TableModifiee, or those copies can go on answering with old rates.
 */
#include "data/reference/Tva.h"
#include "data/reference/MotifsTva.h"

#include "core/EnregistrementIncertain.h"
#include "core/CacheConnexion.h"
#include "core/Connexion.h"
#include "core/Format.h"
#include "core/Langue.h"
#include "core/Preferences.h"
#include "core/TacheFond.h"
#include "data/reference/Comptabilite.h"
#include "data/reference/ListesChoix.h"
#include "data/reference/Societe.h"
#include "core/ValeursSql.h"

#include <QHash>

namespace zov {

namespace {

// One name serves both to register the copies and to announce writes; were the two to differ, a
// save here would no longer drop the copies.
const QString TableTva = QStringLiteral("TVA");

// The rates of the VAT table as one connection last read them.
struct CopieTaux {
    bool Lue = false;
    QHash<QString, double> Taux; // by trimmed code
    // Empty, with TauxNormal at 0, when no active row has a positive rate; TxTvas::TauxNormal
    // turns that into false.
    QString CodeNormal;
    double TauxNormal = 0;
};

TxCacheConnexion<CopieTaux>& CopiesTaux()
{
    // Built at the first call rather than at program start, and C++ guarantees a single
    // initialisation even when several threads arrive together.
    static TxCacheConnexion<CopieTaux> c(QStringList{TableTva});
    return c;
}

// The caller's copy, read when new; none inside a transaction or without an
// open connection, where the table itself is read.
std::shared_ptr<const CopieTaux> CopieTauxCourante()
{
    TxConnexion& cx = ConnexionCourante();
    // A null result is a normal answer: callers must test it and run their own query instead.
    // Inside a transaction the rows may already differ from what the copy holds.
    if (!cx.EstOuverte() || cx.DansUneTransaction())
        return nullptr;
    const std::shared_ptr<CopieTaux> c = CopiesTaux().De(cx);
    if (c->Lue)
        return c;
    // Filled aside and moved into the shared copy only once complete. If the read throws halfway,
    // the kept copy still has Lue false and the next call reads the table again.
    CopieTaux lue;
    // In the order the highest-rate lookup reads them: its answer is the
    // first active row of positive rate.
    auto q = cx.Requete(QStringLiteral("SELECT TRIM(CODE), TAUX, ACTIF FROM TVA ORDER BY TAUX DESC, CODE"));
    for (bool ok = q->Ouvrir(); ok; ok = q->Suivant()) {
        const QString code = Rogner(q->Champ(0).Texte());
        const double taux = q->Champ(1).Double(0);
        lue.Taux.insert(code, taux);
        // The empty CodeNormal makes the first match win. With 20 inactive, then 10 and 5.5
        // active, the row at 20 is passed over, 10 is kept, and 5.5 no longer qualifies.
        if (lue.CodeNormal.isEmpty() && q->Champ(2).Booleen(false) && taux > 0) {
            lue.CodeNormal = code;
            lue.TauxNormal = taux;
        }
    }
    lue.Lue = true;
    *c = std::move(lue);
    return c;
}

} // namespace

// --- Records

bool TxComptesTva::EstVide() const { return Rogner(CompteVente).isEmpty() && Rogner(CompteAchat).isEmpty(); }

void TxTva::Vider()
{
    *this = TxTva();
    Actif = true;
}

// Returns a copy, so changing it leaves the record as it was; changes go through DefinirComptes.
TxComptesTva TxTva::ComptesDe(const QString& typeArticle) const
{
    for (const TxComptesTva& c : Comptes)
        if (EgauxSansCasse(c.TypeArticle, typeArticle))
            return c;
    return {typeArticle, {}, {}};
}

void TxTva::DefinirComptes(const QString& typeArticle, const QString& vente, const QString& achat)
{
    // Accounts are trimmed before the emptiness test, so two accounts made of spaces remove the
    // entry just as empty ones do.
    const TxComptesTva entree{typeArticle, Rogner(vente), Rogner(achat)};
    for (qsizetype i = 0; i < Comptes.size(); ++i)
        if (EgauxSansCasse(Comptes[i].TypeArticle, typeArticle)) {
            if (entree.EstVide())
                Comptes.removeAt(i);
            else
                Comptes[i] = entree;
            // Stops at the first match, which also keeps the loop from running on over a list that
            // removeAt has just shortened.
            return;
        }
    if (!entree.EstVide())
        Comptes.push_back(entree);
}

// Code must be set beforehand, since the proposals are built from it. Entries for types outside
// the list walked below are left as they are.
void TxTva::CompleterComptes()
{
    QString collectee, deductible;
    TxTvas::ComptesTvaProposes(Code, collectee, deductible);
    if (Rogner(CompteTvaCollectee).isEmpty())
        CompteTvaCollectee = collectee;
    if (Rogner(CompteTvaDeductible).isEmpty())
        CompteTvaDeductible = deductible;
    // Active types that keep accounts of their own, by ORDRE then CODE.
    for (const TxCodeLibelle& t : TxReferences::TypesArticleAComptes()) {
        const QString type = Rogner(t.Code);
        const TxComptesTva actuel = ComptesDe(type);
        const TxComptesTva propose = TxTvas::ComptesProposes(type, Code);
        // With no code, the proposal is the root padded with zeros: the bare account that counts
        // as not yet chosen.
        const TxComptesTva nu = TxTvas::ComptesProposes(type, QString());
        // Replaces an account only if it is blank or still bare. With accounts of 8 characters and
        // code 20, an ordinary type's 70700000 becomes 70700020, while 70701234 entered by hand is
        // kept.
        const auto choisir = [](const QString& a, const QString& p, const QString& n) {
            return Rogner(a).isEmpty() || EgauxSansCasse(Rogner(a), n) ? p : a;
        };
        DefinirComptes(type, choisir(actuel.CompteVente, propose.CompteVente, nu.CompteVente),
                       choisir(actuel.CompteAchat, propose.CompteAchat, nu.CompteAchat));
    }
}

// --- Holder

TxTva TxTvas::Nouveau()
{
    TxTva t;
    t.Vider();
    return t;
}

TxTva TxTvas::Lire(const QString& code)
{
    TxTva t = Nouveau();
    auto q = Connexion().Requete(QStringLiteral(
        "SELECT CODE, LIBELLE, TAUX, COMPTE_TVA_DEDUCTIBLE, COMPTE_TVA_COLLECTEE, ACTIF, PAR_DEFAUT, CATEGORIE_NORME, "
        "CODE_EXONERATION, MOTIF_EXONERATION, SYSTEME FROM TVA WHERE CODE = ?"));
    q->Lier(0, Rogner(code));
    // An unknown code leaves the blank record from Nouveau, with Existant still false, so saving
    // it would insert.
    if (!q->Ouvrir())
        return t;
    t.Code = q->Champ(0).Texte();
    t.Libelle = q->Champ(1).Texte();
    t.Taux = q->Champ(2).Double(0);
    t.CompteTvaDeductible = Rogner(q->Champ(3).Texte());
    t.CompteTvaCollectee = Rogner(q->Champ(4).Texte());
    t.Actif = q->Champ(5).Booleen(false);
    t.ParDefaut = q->Champ(6).Booleen(false);
    t.CategorieNorme = Rogner(q->Champ(7).Texte());
    t.CodeExoneration = Rogner(q->Champ(8).Texte());
    t.MotifExoneration = Rogner(q->Champ(9).Texte());
    t.Systeme = q->Champ(10).Booleen(false);
    t.Existant = true;
    auto c = Connexion().Requete(QStringLiteral(
        "SELECT TYPE_ARTICLE, COMPTE_VENTE, COMPTE_ACHAT FROM TVA_COMPTES WHERE CODE_TVA = ? ORDER BY TYPE_ARTICLE"));
    // Bound with the code as the TVA row gave it, not with the caller's text.
    c->Lier(0, t.Code);
    for (bool ok = c->Ouvrir(); ok; ok = c->Suivant())
        t.Comptes.push_back(
            {Rogner(c->Champ(0).Texte()), Rogner(c->Champ(1).Texte()), Rogner(c->Champ(2).Texte())});
    return t;
}

bool TxTvas::Existe(const QString& code)
{
    return Connexion().ScalaireEntier(QStringLiteral("SELECT COUNT(*) FROM TVA WHERE CODE = ?"), {Rogner(code)}, 0) > 0;
}

int32_t TxTvas::NbUtilisations(const QString& code)
{
    return Connexion().ScalaireEntier(QStringLiteral("SELECT COUNT(*) FROM ARTICLES WHERE CODE_TVA = ?"),
                                      {Rogner(code)}, 0);
}

// Works on a copy, so a refused account or a failed write leaves the caller's record unchanged.
// Completion comes before the length checks, so that proposed accounts go through them as well.
QString TxTvas::Enregistrer(TxTva& tva)
{
    TxTva t = tva;
    t.CompleterComptes();
    t.CompteTvaDeductible = TxComptabilite::ControlerLongueurCompte(t.CompteTvaDeductible,
                                                                    Traduire("Le compte de TVA déductible"));
    t.CompteTvaCollectee =
        TxComptabilite::ControlerLongueurCompte(t.CompteTvaCollectee, Traduire("Le compte de TVA collectée"));
    // Taken by reference because the text each check returns is what gets stored; the article type
    // only names the account in the message.
    for (TxComptesTva& c : t.Comptes) {
        const QString type = Rogner(c.TypeArticle);
        c.CompteVente =
            TxComptabilite::ControlerLongueurCompte(c.CompteVente, Format(Traduire("%s, le compte de vente"), {type}));
        c.CompteAchat =
            TxComptabilite::ControlerLongueurCompte(c.CompteAchat, Format(Traduire("%s, le compte d'achat"), {type}));
    }

    QString categorie = Rogner(t.CategorieNorme);
    // A blank category is derived from the rate: 5.5 gives S, 0 gives E. The derived value goes to
    // the table but not into the caller's record.
    if (categorie.isEmpty())
        categorie = t.Taux > 0 ? QStringLiteral("S") : QStringLiteral("E");
    // These nine values follow the column order of both statements below. CODE comes last in each,
    // so one list serves the update and the insert; a new column must be added at the same place
    // in all three.
    const QVariantList colonnes = {Rogner(t.Libelle),         t.Taux,          TexteOuNull(t.CompteTvaDeductible),
                                   TexteOuNull(t.CompteTvaCollectee), t.Actif, categorie,
                                   TexteOuNull(t.CodeExoneration), TexteOuNull(t.MotifExoneration), t.ParDefaut};
    QString code;
    Connexion().DansTransaction([&] {
        std::unique_ptr<TxRequete> q;
        QVariantList p = colonnes;
        if (t.Existant) {
            q = Connexion().Requete(QStringLiteral(
                "UPDATE TVA SET LIBELLE = ?, TAUX = ?, COMPTE_TVA_DEDUCTIBLE = ?, COMPTE_TVA_COLLECTEE = ?, ACTIF = ?, "
                "CATEGORIE_NORME = ?, CODE_EXONERATION = ?, MOTIF_EXONERATION = ?, PAR_DEFAUT = ? WHERE CODE = ? "
                "RETURNING CODE"));
            p.push_back(Rogner(t.Code));
        } else {
            q = Connexion().Requete(QStringLiteral(
                "INSERT INTO TVA (LIBELLE, TAUX, COMPTE_TVA_DEDUCTIBLE, COMPTE_TVA_COLLECTEE, ACTIF, CATEGORIE_NORME, "
                "CODE_EXONERATION, MOTIF_EXONERATION, PAR_DEFAUT, CODE) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?) "
                "RETURNING CODE"));
            p.push_back(Rogner(t.Code));
        }
        q->LierPositions(p);
        q->Executer();
        NoterCreation(*q);
        if (!q->Eof())
            code = q->Champ(0).Texte();
        // An update whose code no longer exists returns no row and leaves this empty. Throwing
        // here abandons the save before the default flag of other rates or any per-type account is
        // touched.
        if (code.isEmpty())
            throw EZov(Traduire("Le taux de TVA n'a pas pu être enregistré."));
        // One default rate at a time.
        if (t.ParDefaut)
            Connexion().Executer(QStringLiteral("UPDATE TVA SET PAR_DEFAUT = FALSE WHERE CODE <> ? AND PAR_DEFAUT"), {code});
        // Deleting before inserting makes the stored rows match the record exactly: a type removed
        // from it disappears, and no old row stands beside a new one.
        Connexion().Executer(QStringLiteral("DELETE FROM TVA_COMPTES WHERE CODE_TVA = ?"), {code});
        auto ins = Connexion().Requete(QStringLiteral(
            "INSERT INTO TVA_COMPTES (CODE_TVA, TYPE_ARTICLE, COMPTE_VENTE, COMPTE_ACHAT) VALUES (?, ?, ?, ?)"));
        for (const TxComptesTva& c : t.Comptes) {
            const QString type = Rogner(c.TypeArticle);
            // An entry without accounts needs no row, because the readers give empty accounts for
            // a type that has none.
            if (c.EstVide() || type.isEmpty())
                continue;
            ins->LierPositions({code, type, TexteOuNull(c.CompteVente), TexteOuNull(c.CompteAchat)});
            ins->Executer();
        }
    });
    // The pick list of codes shows labels and rates.
    TxReferences::Vider(QStringLiteral("tva"));
    // Reached only when the transaction block has ended without an exception, so a failed save
    // drops neither the pick list nor the copies.
    TxCacheConnexionBase::TableModifiee(TableTva);
    // From here the caller's record counts as stored, and saving it again updates the row instead
    // of inserting a second one.
    tva.Code = code;
    tva.Existant = true;
    return code;
}

void TxTvas::Supprimer(const QString& code)
{
    const QString c = Rogner(code);
    Connexion().DansTransaction([&] {
        // The check shares the transaction of the delete, and its exception leaves before anything
        // is removed. An unknown code passes the check and deletes nothing, without an error.
        if (Connexion().ScalaireEntier(QStringLiteral("SELECT COUNT(*) FROM TVA WHERE CODE = ? AND SYSTEME IS TRUE"),
                                       {c}, 0)
            > 0)
            throw EZov(Traduire("Ce code de TVA est posé par le logiciel : il ne se supprime pas."));
        Connexion().Executer(QStringLiteral("DELETE FROM TVA WHERE CODE = ?"), {c});
    });
    TxReferences::Vider(QStringLiteral("tva"));
    TxCacheConnexionBase::TableModifiee(TableTva);
}

double TxTvas::Taux(const QString& code)
{
    const QString c = Rogner(code);
    if (c.isEmpty())
        return 0;
    // The copy is keyed by trimmed code, hence the trimming above; a code it lacks gives 0, as the
    // query below does for a missing row.
    if (const auto copie = CopieTauxCourante())
        return copie->Taux.value(c, 0.0);
    // In a transaction, for each document it loads: the statement is kept.
    auto q = ConnexionCourante().RequeteGardee(QStringLiteral("SELECT TAUX FROM TVA WHERE CODE = ?"));
    q->Lier(0, c);
    return q->Ouvrir() ? q->Champ(0).Double(0) : 0.0;
}

bool TxTvas::TauxNormal(QString& code, double& taux)
{
    // Both outputs are reset first, so a false return cannot leave the caller's earlier values in
    // them.
    code.clear();
    taux = 0;
    if (const auto copie = CopieTauxCourante()) {
        code = copie->CodeNormal;
        taux = copie->TauxNormal;
        return !code.isEmpty();
    }
    auto q = ConnexionCourante().RequeteGardee(QStringLiteral(
        "SELECT FIRST 1 TRIM(CODE), TAUX FROM TVA WHERE ACTIF IS TRUE AND TAUX > 0 ORDER BY TAUX DESC, CODE"));
    if (!q->Ouvrir())
        return false;
    code = Rogner(q->Champ(0).Texte());
    taux = q->Champ(1).Double(0);
    return !code.isEmpty();
}

QString TxTvas::CodeParDefaut()
{
    QString c = Connexion().ScalaireChaine(
        QStringLiteral("SELECT FIRST 1 CODE FROM TVA WHERE ACTIF IS TRUE AND PAR_DEFAUT IS TRUE ORDER BY CODE"), {},
        QString());
    // With no active default, the active code of the highest positive rate is taken. A default at
    // 0 % is accepted as it stands; only this fallback requires a positive rate.
    if (Rogner(c).isEmpty())
        c = Connexion().ScalaireChaine(
            QStringLiteral("SELECT FIRST 1 CODE FROM TVA WHERE ACTIF IS TRUE AND TAUX > 0 ORDER BY TAUX DESC, CODE"), {},
            QString());
    return Rogner(c);
}

QVector<TxCodeLibelle> TxTvas::CodesExoneration()
{
    static const char* const Codes[][2] = {
        {"VATEX-EU-AE", "Autoliquidation"},
        {"VATEX-EU-D", "Acquisition intracommunautaire de moyens de transport d'occasion"},
        {"VATEX-EU-F", "Acquisition intracommunautaire de biens d'occasion"},
        {"VATEX-EU-G", "Exportation hors de l'Union européenne"},
        {"VATEX-EU-I", "Acquisition intracommunautaire d'œuvres d'art"},
        {"VATEX-EU-IC", "Livraison intracommunautaire"},
        {"VATEX-EU-J", "Acquisition intracommunautaire d'objets de collection et d'antiquité"},
        {"VATEX-EU-O", "Non soumis à la TVA"},
        {"VATEX-FR-FRANCHISE", "Franchise en base de TVA"},
    };
    QVector<TxCodeLibelle> r;
    for (const auto& c : Codes) {
        TxCodeLibelle e;
        e.Code = QString::fromLatin1(c[0]);
        // Labels are decoded as UTF-8 because they hold accents and the œ ligature, which Latin-1
        // lacks; the codes are plain ASCII. Translation happens at each call, not once in the
        // static table.
        e.Libelle = Traduire(QString::fromUtf8(c[1]));
        r.push_back(e);
    }
    return r;
}

// Ignores case and outer spaces: " ae " gives 1 with VATEX-EU-AE. Categories not tested here,
// including E, K and a blank one, give 2 with an empty code, and ExonerationProposee may then
// suggest one.
int32_t TxTvas::ExonerationDeCategorie(const QString& categorie, QString& code)
{
    const QString c = Rogner(categorie).toUpper();
    code.clear();
    if (c == QLatin1String("S") || c == QLatin1String("Z") || c == QLatin1String("L") || c == QLatin1String("M"))
        return 0;
    if (c == QLatin1String("AE") || c == QLatin1String("G") || c == QLatin1String("O")) {
        code = QStringLiteral("VATEX-EU-") + c;
        return 1;
    }
    return 2;
}

QString TxTvas::ExonerationProposee(const QString& categorie)
{
    const QString c = Rogner(categorie).toUpper();
    if (c == QLatin1String("K"))
        return QStringLiteral("VATEX-EU-IC");
    // The company's regime is queried only for category E, since the left side is tested first.
    if (c == QLatin1String("E") && SocieteEnFranchise())
        return QStringLiteral("VATEX-FR-FRANCHISE");
    return {};
}

namespace {

// The first column of the first row, empty for none: for the texts each
// load of a document asks, whose statement the attachment keeps.
QString TexteGarde(const QString& sql)
{
    auto q = ConnexionCourante().RequeteGardee(sql);
    return q->Ouvrir() ? q->Champ(0).Texte() : QString();
}

} // namespace

bool TxTvas::SocieteEnFranchise()
{
    // The company with the lowest ID_SOCIETE decides; with no company at all, an empty regime is
    // tested.
    return RegimeEnFranchise(TexteGarde(QStringLiteral("SELECT FIRST 1 REGIME_TVA FROM SOCIETES ORDER BY ID_SOCIETE")));
}

QString TxTvas::CodeFranchise()
{
    // A rate at 0 with a blank exemption code qualifies only as the active default, whereas one
    // citing the franchise qualifies in any state. The sort puts the active default first, then
    // the code FRANCHISE, then the lowest code, so a default with no exemption code wins over
    // FRANCHISE.
    return Rogner(TexteGarde(
        QStringLiteral("SELECT FIRST 1 CODE FROM TVA WHERE TAUX = 0 AND (UPPER(TRIM(CODE_EXONERATION)) = 'VATEX-FR-FRANCHISE' "
                       "OR (ACTIF IS TRUE AND PAR_DEFAUT IS TRUE AND COALESCE(TRIM(CODE_EXONERATION), '') = '')) "
                       "ORDER BY IIF(ACTIF IS TRUE AND PAR_DEFAUT IS TRUE, 0, 1), IIF(CODE = 'FRANCHISE', 0, 1), CODE")));
}

QString TxTvas::ChangementDeRegime(const QString& avant, const QString& apres)
{
    const bool etait = RegimeEnFranchise(avant), sera = RegimeEnFranchise(apres);
    // What counts is crossing the franchise boundary: moving between two different regimes that
    // both lie outside it asks for no confirmation.
    if (etait == sera)
        return {};
    QString code = CodeFranchise();
    // Gives the message a code to name even when no rate in the table qualifies.
    if (code.isEmpty())
        code = QStringLiteral("FRANCHISE");
    if (sera)
        return Format(Traduire("En franchise en base de TVA, la société ne facture plus de TVA : chaque document de vente "
                               "enregistré désormais donne à ses lignes, au port et aux frais le code %s (sans TVA), quel "
                               "que soit celui de leur article, et la facture dit une fois « TVA non applicable, article "
                               "293 B du CGI ». Un document déjà validé ne change pas, un document provisoire prend la "
                               "franchise à son prochain enregistrement, et l'avoir d'une facture garde la TVA de "
                               "celle-ci.\r\n\r\nChanger le régime de TVA ?"),
                      {code});
    return Format(Traduire("Hors de la franchise en base de TVA, chaque document de vente porte la TVA de ses lignes : "
                           "une ligne qui a gardé le code %s doit recevoir son taux, sans quoi le document ne se numérote "
                           "pas, et la facture ne dit plus « TVA non applicable, article 293 B du CGI ».\r\n\r\n"
                           "Changer le régime de TVA ?"),
                  {code});
}

QString TxTvas::CompteDepuisRacine(const QString& racine, const QString& codeTva)
{
    QString gardes;
    // Upper case comes first, so lower-case letters pass the filter; dots, dashes, spaces and
    // accented letters are dropped. "fr-5.5" becomes FR55.
    for (QChar c : Rogner(codeTva).toUpper())
        if ((c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9'))
            gardes += c;
    const QString r = Rogner(racine);
    const qsizetype place = TxPreferences::LongueurCompte(racine) - r.size();
    // A root that already fills the account length is returned whole, never cut.
    if (place <= 0)
        return r;
    // For accounts of 8 characters, root 7070 leaves 4 places: code 20 gives 70700020. A longer
    // code loses its beginning, so TVA20 gives 7070VA20.
    if (gardes.size() < place)
        return r + QString(place - gardes.size(), u'0') + gardes;
    return r + gardes.right(place);
}

// Starts from the roots of ordinary goods and changes only what a special type needs; the purchase
// root differs for services alone. A blank type keeps the defaults without a query.
void TxTvas::RacinesDuType(const QString& typeArticle, QString& racineVente, QString& racineAchat)
{
    racineVente = QStringLiteral("7070");
    racineAchat = QStringLiteral("6070");
    const QString t = Rogner(typeArticle).toUpper();
    if (t.isEmpty())
        return;
    QString comportement = Rogner(Connexion().ScalaireChaine(
                                      QStringLiteral("SELECT FIRST 1 COMPORTEMENT FROM TYPES_ARTICLE WHERE UPPER(CODE) = ?"),
                                      {t}, QString()))
                               .toUpper();
    // A type with no row or no behaviour stands as its own behaviour, so a type coded PRESTATION
    // still gets the service roots.
    if (comportement.isEmpty())
        comportement = t;
    const auto est = [&](const char* x) { return t == QLatin1String(x) || comportement == QLatin1String(x); };
    // GAMME is matched on the type's code alone and comes before the behaviours, so its sales root
    // holds whatever its behaviour is. The four tests after it accept either the code or the
    // behaviour.
    if (t == QLatin1String("GAMME"))
        racineVente = QStringLiteral("7071");
    else if (est("POIDS"))
        racineVente = QStringLiteral("7072");
    else if (est("SURFACE"))
        racineVente = QStringLiteral("7073");
    else if (est("VOLUME"))
        racineVente = QStringLiteral("7074");
    else if (est("SERIALISE"))
        racineVente = QStringLiteral("7075");
    else if (comportement == QLatin1String("PRESTATION")) {
        racineVente = QStringLiteral("7060");
        racineAchat = QStringLiteral("6040");
    }
}

void TxTvas::ComptesTvaProposes(const QString& codeTva, QString& collectee, QString& deductible)
{
    // With 8-character accounts and code 20, the results are 44571020 and 44566020.
    collectee = CompteDepuisRacine(QString::fromLatin1(RacineCollectee), codeTva);
    deductible = CompteDepuisRacine(QString::fromLatin1(RacineDeductible), codeTva);
}

TxComptesTva TxTvas::ComptesProposes(const QString& typeArticle, const QString& codeTva)
{
    TxComptesTva c{typeArticle, {}, {}};
    // A blank type gets no accounts, where RacinesDuType alone would have given it the roots of
    // ordinary goods.
    if (Rogner(typeArticle).isEmpty())
        return c;
    QString vente, achat;
    RacinesDuType(typeArticle, vente, achat);
    c.CompteVente = CompteDepuisRacine(vente, codeTva);
    c.CompteAchat = CompteDepuisRacine(achat, codeTva);
    return c;
}

// Unlike ComptesProposes, derives nothing: a pair without a row comes back with empty accounts,
// and the caller decides what to do then. A blank code or type skips the query.
TxComptesTva TxTvas::ComptesDe(const QString& codeTva, const QString& typeArticle)
{
    TxComptesTva c{typeArticle, {}, {}};
    const QString code = Rogner(codeTva);
    const QString type = Rogner(typeArticle);
    if (code.isEmpty() || type.isEmpty())
        return c;
    auto q = Connexion().RequeteGardee(
        QStringLiteral("SELECT COMPTE_VENTE, COMPTE_ACHAT FROM TVA_COMPTES WHERE CODE_TVA = ? AND TYPE_ARTICLE = ?"));
    q->LierPositions({code, type});
    if (q->Ouvrir()) {
        c.CompteVente = Rogner(q->Champ(0).Texte());
        c.CompteAchat = Rogner(q->Champ(1).Texte());
    }
    return c;
}

} // namespace zov
