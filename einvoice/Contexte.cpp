/*
 * Collects from the database what an e-invoice needs besides the sales document itself. Contexte
 * passes one TxFeContexte through a chain of readers that each fill their part, and some depend on
 * an earlier one: the address reader needs the customer's status, and the payment reader may
 * replace the company's payment means. Gaps do not stop the reading; they pile up as notes in
 * Manques. The nature and due date functions work only on their arguments, so the conversion can
 * call the nature ones again without another query.
 */
#include "einvoice/Contexte.h"

#include "core/Connexion.h"
#include "core/LectureParIds.h"
#include "data/reference/Mentions.h"
#include "data/reference/Societe.h"
#include "einvoice/Chaine.h"
#include "report/sources/DocumentEdition.h"

#include <QHash>
#include <QSet>

#include <memory>

namespace zov {

void TxFeContexte::NoterManque(const QString& texte)
{
    if (!Manques.contains(texte))
        Manques << texte;
}

namespace TxFactureElectronique {

namespace {

bool Egal(const QString& a, const char* b) { return a.compare(QLatin1String(b), Qt::CaseInsensitive) == 0; }

QString Trim(const TxChamp& c) { return Rogner(c.Texte()); }

// Every e-invoice reads these fixed texts, most more than once (the window,
// its emission, a batch's lines): their statements are kept by the
// attachment rather than prepared again at each read.
std::unique_ptr<TxRequete> Gardee(const QString& sql, const QVariantList& valeurs)
{
    // The values are bound in the order of the question marks and the query comes back unopened,
    // so callers test Ouvrir() before they read a field.
    auto q = Connexion().RequeteGardee(sql);
    q->LierPositions(valeurs);
    return q;
}

// The first column of the first row, empty for none or NULL.
QString ChaineGardee(const QString& sql, const QVariantList& valeurs)
{
    const auto q = Gardee(sql, valeurs);
    return q->Ouvrir() && !q->Champ(0).EstNull() ? q->Champ(0).Texte() : QString();
}

// Fills the seller and the company's payment defaults. A missing item leaves its field empty or
// defaulted and adds a note, so the rest is still filled.
void Societe(const TxRenseignements& s, TxFeContexte& c)
{
    TxFePartie& v = c.Vendeur;
    v.Nom = s.RaisonSociale;
    if (!Rogner(s.Siret).isEmpty()) {
        v.IdentifiantLegal = {SirenDe(s.Siret), QStringLiteral("0002")};
        const QString chiffres = GarderChiffres(s.Siret);
        // Counting digits only lets a SIRET typed with blanks pass. With any other count the
        // establishment identifier stays empty and only the legal one is set.
        if (chiffres.size() == 14)
            v.Identifiant = {chiffres, QStringLiteral("0009")};
    }
    if (v.IdentifiantLegal.EstVide())
        c.NoterManque(QStringLiteral("SIREN de la société (BT-30)"));
    v.NumeroTva = s.TvaIntracom;
    if (Rogner(s.TvaIntracom).isEmpty())
        c.NoterManque(QStringLiteral("numéro de TVA de la société (BT-31)"));
    v.Adresse.PoserLignes(s.Adresse1 + u'\n' + s.Adresse2);
    v.Adresse.CodePostal = s.CodePostal;
    v.Adresse.Ville = s.Ville;
    // Reading the code back from PAYS lets through only a country the dossier knows; anything else
    // becomes "FR" with a note.
    v.Adresse.Pays = Rogner(ChaineGardee(QStringLiteral("SELECT FIRST 1 CODE FROM PAYS WHERE CODE = ?"), {Rogner(s.Pays)}));
    if (v.Adresse.Pays.isEmpty()) {
        v.Adresse.Pays = QStringLiteral("FR");
        c.NoterManque(QStringLiteral("pays de la société introuvable dans PAYS : FR par défaut"));
    }
    v.Contact.Telephone = s.Telephone;
    v.Contact.Courriel = s.Email;
    v.InfosJuridiques = s.MentionFormeCapital();
    const QString registre = s.MentionRegistre();
    if (!registre.isEmpty()) {
        if (!v.InfosJuridiques.isEmpty())
            v.InfosJuridiques += QStringLiteral(" - ");
        v.InfosJuridiques += registre;
    }
    if (Rogner(s.FormeJuridique).isEmpty())
        c.NoterManque(QStringLiteral("forme juridique et capital de la société (BT-33)"));
    v.AdresseElectronique = {s.AdresseFe, s.AdresseFeSchema};
    if (Rogner(s.AdresseFe).isEmpty())
        c.NoterManque(QStringLiteral("adresse électronique de la société dans l'annuaire (BT-34)"));
    // These are defaults: Reglement runs later and may replace or clear the payment means.
    c.MoyenPaiement = s.MoyenPaiement;
    c.Iban = s.Iban;
    c.Bic = s.Bic;
    c.OptionDebits = s.OptionDebits;
    c.RegimeTva = s.RegimeTva;
}

void Client(const TxPieceVente& piece, TxFeContexte& c)
{
    const auto q = Gardee(
        QStringLiteral("SELECT STATUT, TYPE_IDENTIFIANT, IDENTIFIANT, ASSUJETTI_TVA, NUMERO_TVA FROM TIERS WHERE ID_TIERS = ?"),
        {piece.IdTiers});
    // Without a customer row the fields keep their initial values: an empty status, type 0 and no
    // VAT number. The later steps then treat the customer as something other than a private
    // person.
    if (!q->Ouvrir())
        return;
    c.ClientStatut = Trim(q->Champ(0));
    c.ClientTypeIdentifiant = q->Champ(1).Entier();
    c.ClientIdentifiant = Trim(q->Champ(2));
    c.ClientAssujetti = q->Champ(3).Booleen();
    c.ClientNumeroTva = Trim(q->Champ(4));
}

// Takes the default address of the dedicated table first and the main billing address only when
// that gave none. A private person gets neither address nor scheme.
void AdresseClient(const TxPieceVente& piece, TxFeContexte& c)
{
    if (Egal(c.ClientStatut, "PARTICULIER"))
        return;
    {
        const auto q = Gardee(
            QStringLiteral("SELECT FIRST 1 ADRESSE, SCHEMA, ACTIVE FROM TIERS_ADRESSES_FE WHERE ID_TIERS = ? AND PAR_DEFAUT"),
            {piece.IdTiers});
        if (q->Ouvrir()) {
            c.ClientAdresseElectronique = {Trim(q->Champ(0)), Trim(q->Champ(1))};
            // A NULL in ACTIVE counts as active; only an explicit false marks the address
            // inactive.
            c.ClientAdresseInactive = !q->Champ(2).EstNull() && !q->Champ(2).Booleen();
        }
    }
    if (c.ClientAdresseElectronique.EstVide()) {
        const auto q = Gardee(QStringLiteral("SELECT FIRST 1 ADRESSE_FE, ADRESSE_FE_SCHEMA FROM TIERS_ADRESSES "
                                             "WHERE ID_TIERS = ? AND FACTURATION_PRINCIPALE"),
                              {piece.IdTiers});
        if (q->Ouvrir())
            c.ClientAdresseElectronique = {Trim(q->Champ(0)), Trim(q->Champ(1))};
    }
    // The scheme is set even when no address was found, so a filled scheme does not prove there is
    // an address. InstallerIdentifiantsEdition copies it only beside an address for that reason.
    if (c.ClientAdresseElectronique.Schema.isEmpty())
        c.ClientAdresseElectronique.Schema = QStringLiteral("0225");
}

void Reglement(const TxPieceVente& piece, TxFeContexte& c)
{
    const QString code = Rogner(piece.ModeReglement);
    if (!code.isEmpty()) {
        const auto q = Gardee(
            QStringLiteral("SELECT LIBELLE, NB_JOURS, FIN_DE_MOIS, JOUR_PAIEMENT, MOYEN_NORME FROM MODES_REGLEMENT WHERE CODE = ?"), {code});
        if (q->Ouvrir()) {
            c.LibelleReglement = Trim(q->Champ(0));
            c.DateEcheance = DateEcheanceDe(piece.DatePiece, q->Champ(1).Entier(), q->Champ(2).Booleen(), q->Champ(3).Entier());
            const QString norme = Trim(q->Champ(4));
            // A payment mode without a norm code leaves the company's payment means in place.
            if (!norme.isEmpty())
                c.MoyenPaiement = norme;
        }
    }
    // Checked after the mode has had its say, so it judges the final code. A credit transfer
    // without an account to pay into is dropped from the context and noted.
    if ((c.MoyenPaiement == u"30" || c.MoyenPaiement == u"58") && c.Iban.isEmpty()) {
        c.MoyenPaiement.clear();
        c.NoterManque(QStringLiteral("IBAN de la société, pour le virement (BT-84)"));
    }
}

void Tables(TxFeContexte& c)
{
    c.Tvas = LireCodesTvaMotifs();
    // The labels are copied from the rows just read, so label and category lookups rest on the
    // same codes.
    for (const TxFeCodeTva& t : std::as_const(c.Tvas)) {
        TxCodeLibelle l;
        l.Code = t.Code;
        l.Libelle = t.Libelle;
        c.LibellesTva << l;
    }
    const auto q = Gardee(QStringLiteral("SELECT CODE, CODE_NORME FROM UNITES_MESURE WHERE CODE_NORME IS NOT NULL"), {});
    for (bool ok = q->Ouvrir(); ok && !q->Eof(); ok = q->Suivant()) {
        TxCodeLibelle u;
        u.Code = Trim(q->Champ(0));
        u.Libelle = Trim(q->Champ(1));
        c.Unites << u;
    }
}

// Keeps the included mentions whose text is not empty once the company's details are filled in.
// Whether each one applies to the document is decided later, in the conversion.
void Mentions(const TxRenseignements& societe, TxFeContexte& c)
{
    for (const TxMention& m : TxMentions::Lister()) {
        if (!m.Inclure)
            continue;
        TxFeMentionContexte e{TxMentions::TexteMention(m, societe), m.CodeNote, m.Quand, m.Code};
        if (!e.Texte.isEmpty())
            c.Mentions << e;
    }
}

// Empty means either no article or an article without a nature; NatureLigne then falls back on the
// line's type.
QString NatureArticle(const QVector<TxCodeLibelle>& natures, int32_t idArticle)
{
    if (idArticle <= 0)
        return {};
    for (const TxCodeLibelle& n : natures)
        if (n.Donnee == idArticle)
            return n.Code;
    return {};
}

} // namespace

TxFeContexte Contexte(const TxPieceVente& piece)
{
    TxFeContexte c;
    const TxRenseignements societe = TxSocieteDal::Lire();
    // Societe must come before Reglement, which overrides its payment means, and Client before
    // AdresseClient, which tests the status. The order of the calls is also the order of the
    // notes.
    Societe(societe, c);
    Client(piece, c);
    // An unsaved document has no row to read, so its origin stays empty.
    if (piece.Id > 0)
        c.Reprise = Rogner(ChaineGardee(QStringLiteral("SELECT COALESCE(REPRISE, '') FROM PIECES_VENTE WHERE ID_PIECE = ?"), {piece.Id}));
    // A country missing from PAYS leaves the zone empty. At a zero rate, CategorieTva then finds
    // neither an EU nor an export case and ends in "E", unless the VAT code has a matching
    // category of its own.
    if (const auto q = Gardee(QStringLiteral("SELECT ZONE, COALESCE(CIRCUIT_FE, '') FROM PAYS WHERE CODE = ?"), {piece.Facturation.Pays});
        q->Ouvrir()) {
        c.ZoneFacturation = q->Champ(0).EstNull() ? QString() : q->Champ(0).Texte();
        c.CircuitFe = Trim(q->Champ(1));
    }
    // A row whose code is MANUEL does not count as a sandbox, whatever its environment says.
    if (const auto q = Gardee(QStringLiteral("SELECT COUNT(*) FROM FE_PLATEFORME WHERE ID = 1 AND CODE <> 'MANUEL' "
                                             "AND ENVIRONNEMENT = 'BAC_A_SABLE'"),
                              {});
        q->Ouvrir())
        c.BacASable = q->Champ(0).Entier() > 0;
    AdresseClient(piece, c);
    Reglement(piece, c);
    Tables(c);
    c.Natures = NaturesArticles(piece);
    PoserCitations(piece, c);
    Mentions(societe, c);
    return c;
}

QVector<TxCodeLibelle> NaturesArticles(const TxPieceVente& piece)
{
    // The distinct articles in the order of the lines, read by slices rather
    // than one query per article: the same list in the same order.
    QVector<int32_t> articles;
    QSet<int32_t> vus;
    for (const TxLigneVente& l : piece.Lignes)
        if (l.IdArticle > 0 && !vus.contains(l.IdArticle)) {
            vus.insert(l.IdArticle);
            articles << l.IdArticle;
        }
    QHash<int32_t, QString> lues;
    LireParIds(QStringLiteral("SELECT ID_ARTICLE, NATURE FROM ARTICLES WHERE ID_ARTICLE IN (%1) AND NATURE IS NOT NULL"), articles,
               [&](TxRequete& q) { lues.insert(q.Champ(0).Entier(), Rogner(q.Champ(1).Texte())); });
    QVector<TxCodeLibelle> r;
    // The hash has no order of its own, so the result is built by walking the article list again.
    // Articles without a stored nature are absent from the hash and skipped.
    for (int32_t id : std::as_const(articles)) {
        const auto it = lues.constFind(id);
        if (it == lues.constEnd())
            continue;
        TxCodeLibelle n;
        n.Code = *it;
        n.Donnee = id;
        r << n;
    }
    return r;
}

// For example, 15 January plus 30 days gives 14 February; the end of the month moves it to 28
// February in a common year; payment day 10 is already past there, so the result is 10 March. An
// invalid date gives an empty result.
DateHeure DateEcheanceDe(DateHeure date, int jours, bool finDeMois, int jourPaiement)
{
    QDate d = date.SansHeure().VersDate();
    if (!d.isValid())
        return {};
    d = d.addDays(jours);
    if (finDeMois)
        d = QDate(d.year(), d.month(), d.daysInMonth());
    if (jourPaiement >= 1 && jourPaiement <= 31) {
        // Going through the first of the month keeps the step to the next month exact. A payment
        // day equal to the current day stays in this month, and day 31 in a 30-day month becomes
        // the 30th.
        if (jourPaiement < d.day())
            d = QDate(d.year(), d.month(), 1).addMonths(1);
        d = QDate(d.year(), d.month(), qMin(jourPaiement, d.daysInMonth()));
    }
    return DateHeure::Depuis(d);
}

// The article's stored nature wins over the line's type. Both flags can be set for a parts list
// with mixed components, and neither is set for a kit without a stored nature or an index out of
// range, which then returns false.
bool NatureLigne(const TxPieceVente& piece, const QVector<TxCodeLibelle>& natures, qsizetype index, bool& service,
                 bool& bien)
{
    service = false;
    bien = false;
    if (index < 0 || index >= piece.Lignes.size())
        return false;
    const TxLigneVente& l = piece.Lignes[index];
    const QString nature = NatureArticle(natures, l.IdArticle);
    if (nature == u"SERVICE") {
        service = true;
    } else if (nature == u"BIEN") {
        bien = true;
    } else if (l.TypeArticle == u"NOMENCLATURE") {
        // Components are found by the parent's order number and judged on their own nature or
        // type, without going down to another level. One that is not known as a service counts as
        // goods, and so does a parts list without components.
        for (const TxLigneVente& c : piece.Lignes) {
            if (!c.EstComposant() || c.OrdreParent != l.Ordre)
                continue;
            const QString n = NatureArticle(natures, c.IdArticle);
            if (n == u"SERVICE" || (n.isEmpty() && c.TypeArticle == u"PRESTATION"))
                service = true;
            else
                bien = true;
        }
        if (!service && !bien)
            bien = true;
    } else if (l.TypeArticle == u"COMPOSE") {
        // A kit takes no part.
    } else if (l.TypeArticle == u"PRESTATION") {
        service = true;
    } else {
        bien = true;
    }
    return service || bien;
}

// Lines with a zero amount are passed over, so a free item does not change the nature of the
// document. Both flags may stay false, which the conversion turns into "B".
void NaturesPiece(const TxPieceVente& piece, const QVector<TxCodeLibelle>& natures, bool& biens, bool& services)
{
    biens = false;
    services = false;
    for (qsizetype i = 0; i < piece.Lignes.size(); ++i) {
        const TxLigneVente& l = piece.Lignes[i];
        if (!l.Compte() || !l.EstArticle() || l.MontantHt.EstNul())
            continue;
        bool s = false, b = false;
        NatureLigne(piece, natures, i, s, b);
        services = services || s;
        biens = biens || b;
    }
}

void InstallerIdentifiantsEdition()
{
    // Replaces whatever function the print held, so it must run before a document is printed for
    // these identifiers to appear. Each call reads the whole context again, so the print shows the
    // customer as stored at that moment.
    report::xIdentifiantsClientEdition = [](const TxPieceVente& piece) {
        const TxFeContexte c = Contexte(piece);
        report::TxIdentifiantsClientFe r;
        // Only an identifier of type 1 is read as a SIREN or SIRET; other types would give digits
        // with a different meaning.
        if (c.ClientStatut.compare(QLatin1String("PARTICULIER"), Qt::CaseInsensitive) != 0 && c.ClientTypeIdentifiant == 1) {
            r.Siren = SirenDe(c.ClientIdentifiant);
            const QString chiffres = GarderChiffres(c.ClientIdentifiant);
            if (chiffres.size() == 14)
                r.Siret = chiffres;
        }
        r.Adresse = c.ClientAdresseElectronique.Valeur.trimmed();
        if (!r.Adresse.isEmpty())
            r.Schema = c.ClientAdresseElectronique.Schema.trimmed();
        return r;
    };
}

} // namespace TxFactureElectronique
} // namespace zov
