/*
 * Reads, cleans, checks and saves the identity of the company that keeps the dossier, and builds
 * the two legal texts from it. One column list serves the SELECT, the UPDATE and the INSERT, and
 * the values are bound by position, so that list and the value list must keep the same order. A
 * save goes through a normalised copy, is written in one transaction, and then refreshes the
 * stored mentions. Reading without any row gives a record with its default values and Id 0, which
 * a later save inserts.
 */
#include "data/reference/Societe.h"
#include "core/Connexion.h"
#include "core/Format.h"
#include "core/FormatNombre.h"
#include "core/Langue.h"
#include "data/reference/Mentions.h"
#include "core/ValeursSql.h"

#include <QLocale>

namespace zov {

namespace {

// These 27 names stand in the same order as the 27 entries of Valeurs; a column added here needs
// its value at the same place there. The exact ", " between names matters too, because Enregistrer
// splits the text on it.
const QString Colonnes = QStringLiteral(
    "CODE, RAISON_SOCIALE, SIRET, TVA_INTRACOM, ADRESSE1, ADRESSE2, CODE_POSTAL, VILLE, PAYS, TELEPHONE, EMAIL, "
    "DEVISE, EXERCICE_DEBUT, EXERCICE_FIN, FORME_JURIDIQUE, CAPITAL, REGISTRE, REGISTRE_VILLE, CODE_APE, IBAN, BIC, "
    "MOYEN_PAIEMENT, ADRESSE_FE, ADRESSE_FE_SCHEMA, REGIME_TVA, OPTION_DEBITS, CATEGORIE_ENTREPRISE");

// An invalid QVariant is bound as SQL NULL, whereas an empty string would be stored as a text of
// length zero.
QVariant OuNull(const QString& s) { return s.isEmpty() ? QVariant() : QVariant(s); }

QString Majuscules(const QString& s) { return QLocale().toUpper(s); }

// Removes ordinary spaces everywhere, not just at the ends, so a number typed in groups such as
// "ab12 34" becomes "AB1234". Tabs and no-break spaces are not touched.
QString SansBlancs(const QString& s) { return Majuscules(QString(s).remove(u' ')); }

QString OuDefaut(const QString& s, const char* defaut) { return s.isEmpty() ? QString::fromLatin1(defaut) : s; }

// The record as the row stores it; an empty optional text is written NULL.
TxRenseignements Normaliser(const TxRenseignements& r)
{
    // Starts from a full copy, so Id, Devise, the two dates and OptionDebits pass through exactly
    // as given.
    TxRenseignements n = r;
    n.Code = Rogner(r.Code);
    n.RaisonSociale = Rogner(r.RaisonSociale);
    n.Siret = Rogner(r.Siret);
    n.TvaIntracom = Rogner(r.TvaIntracom);
    n.Adresse1 = Rogner(r.Adresse1);
    n.Adresse2 = Rogner(r.Adresse2);
    n.CodePostal = Rogner(r.CodePostal);
    n.Ville = Rogner(r.Ville);
    n.Pays = Rogner(r.Pays);
    n.Telephone = Rogner(r.Telephone);
    n.Email = Rogner(r.Email);
    n.FormeJuridique = Rogner(r.FormeJuridique);
    // Written as "not greater than zero" so that a negative amount also becomes zero, the value
    // that means no capital to mention.
    if (!(r.Capital > Monnaie()))
        n.Capital = Monnaie();
    // Trimming comes before the default: a field holding only blanks becomes empty and then "RCS".
    // The other calls of OuDefaut below depend on the same order.
    n.Registre = OuDefaut(Majuscules(Rogner(r.Registre)), "RCS");
    n.RegistreVille = Rogner(r.RegistreVille);
    n.CodeApe = Rogner(Majuscules(r.CodeApe));
    n.Iban = SansBlancs(r.Iban);
    n.Bic = SansBlancs(r.Bic);
    n.MoyenPaiement = OuDefaut(Rogner(r.MoyenPaiement), "58");
    n.AdresseFe = Rogner(r.AdresseFe);
    n.AdresseFeSchema = OuDefaut(Rogner(r.AdresseFeSchema), "0225");
    n.RegimeTva = OuDefaut(Majuscules(Rogner(r.RegimeTva)), "REEL_MENSUEL");
    n.CategorieEntreprise = OuDefaut(Majuscules(Rogner(r.CategorieEntreprise)), "PME");
    return n;
}

QVariantList Valeurs(const TxRenseignements& n)
{
    // Code, RaisonSociale and Devise are bound as they are, even when empty. Registre,
    // MoyenPaiement, AdresseFeSchema, RegimeTva and CategorieEntreprise need no NULL either, since
    // Normaliser has given them a default.
    return {n.Code,
            n.RaisonSociale,
            OuNull(n.Siret),
            OuNull(n.TvaIntracom),
            OuNull(n.Adresse1),
            OuNull(n.Adresse2),
            OuNull(n.CodePostal),
            OuNull(n.Ville),
            OuNull(n.Pays),
            OuNull(n.Telephone),
            OuNull(n.Email),
            n.Devise,
            DateOuNull(n.ExerciceDebut),
            DateOuNull(n.ExerciceFin),
            OuNull(n.FormeJuridique),
            QVariant::fromValue(n.Capital),
            n.Registre,
            OuNull(n.RegistreVille),
            OuNull(n.CodeApe),
            OuNull(n.Iban),
            OuNull(n.Bic),
            n.MoyenPaiement,
            OuNull(n.AdresseFe),
            n.AdresseFeSchema,
            n.RegimeTva,
            n.OptionDebits,
            n.CategorieEntreprise};
}

// The trimmed column, or the default already in the field when it is empty.
void TexteSaufVide(const TxRequete& q, const char* colonne, QString& champ)
{
    const QString t = Rogner(q.Champ(QString::fromLatin1(colonne)).Texte());
    if (!t.isEmpty())
        champ = t;
}

} // namespace

QString TxRenseignements::Siren() const
{
    // Keeps the ASCII digits only, so blanks typed in the SIRET do no harm: "123 456 789 00012"
    // gives "123456789", while "123 456 78" has eight digits and gives an empty text.
    QString chiffres;
    for (QChar c : Siret)
        if (c >= u'0' && c <= u'9')
            chiffres += c;
    return chiffres.size() < 9 ? QString() : chiffres.left(9);
}

QString TxRenseignements::MentionFormeCapital() const
{
    QString m = Rogner(FormeJuridique);
    // The legal form is required: a capital without a form yields an empty mention.
    if (!m.isEmpty() && Capital > Monnaie()) {
        // The euro, or no currency at all, prints as its sign; another currency prints as its
        // code, for instance "USD".
        const QString symbole =
            Devise.isEmpty() || Devise.compare(QLatin1String("EUR"), Qt::CaseInsensitive) == 0 ? QStringLiteral("€") : Devise;
        m = Format(Traduire(QStringLiteral("%s au capital de %s %s")), {m, FormaterDecimales(Capital, 2), symbole});
    }
    return m;
}

QString TxRenseignements::MentionRegistre() const
{
    const QString s = Siren();
    QString m;
    // "AUCUN" in any letter case, or an incomplete SIREN, drops the registry part only. The
    // activity code is still added, so the whole mention can be just "NAF 4520A".
    if (Rogner(Registre).compare(QLatin1String("AUCUN"), Qt::CaseInsensitive) != 0 && !s.isEmpty()) {
        m = OuDefaut(Rogner(Registre), "RCS");
        const QString ville = Rogner(RegistreVille);
        if (!ville.isEmpty())
            m += u' ' + ville;
        // Siren returned exactly nine digits here, so the three groups are always full.
        m += u' ' + s.left(3) + u' ' + s.mid(3, 3) + u' ' + s.mid(6, 3);
    }
    const QString ape = Rogner(CodeApe);
    if (!ape.isEmpty()) {
        // The dash separates two parts, so it is left out when there is no registry part before
        // it.
        if (!m.isEmpty())
            m += QStringLiteral(" - ");
        m += QStringLiteral("NAF ") + ape;
    }
    return m;
}

bool TxRenseignements::ARenseigner() const
{
    return Rogner(Siret).isEmpty() && Rogner(Adresse1).isEmpty() && Rogner(Ville).isEmpty();
}

TxRenseignements TxSocieteDal::Lire() { return LireAvec(Connexion()); }

TxRenseignements TxSocieteDal::LireAvec(TxConnexion& connexion)
{
    TxRenseignements r;
    // Read by every print and every electronic invoice: prepared once, kept.
    auto q = connexion.RequeteGardee(QStringLiteral("SELECT FIRST 1 ID_SOCIETE, ") + Colonnes +
                                     QStringLiteral(" FROM SOCIETES ORDER BY ID_SOCIETE"));
    if (!q->Ouvrir())
        return r;
    // The two readers differ on purpose of use: the columns read with texte keep outer blanks as
    // stored, those read with rogne lose them.
    auto texte = [&](const char* c) { return q->Champ(QString::fromLatin1(c)).Texte(); };
    auto rogne = [&](const char* c) { return Rogner(texte(c)); };
    r.Id = q->Champ(QStringLiteral("ID_SOCIETE")).Entier();
    r.Code = texte("CODE");
    r.RaisonSociale = texte("RAISON_SOCIALE");
    r.Siret = texte("SIRET");
    r.TvaIntracom = texte("TVA_INTRACOM");
    r.Adresse1 = texte("ADRESSE1");
    r.Adresse2 = texte("ADRESSE2");
    r.CodePostal = texte("CODE_POSTAL");
    r.Ville = texte("VILLE");
    r.Pays = texte("PAYS");
    r.Telephone = texte("TELEPHONE");
    r.Email = texte("EMAIL");
    r.Devise = texte("DEVISE");
    r.ExerciceDebut = q->Champ(QStringLiteral("EXERCICE_DEBUT")).Date();
    r.ExerciceFin = q->Champ(QStringLiteral("EXERCICE_FIN")).Date();
    r.FormeJuridique = rogne("FORME_JURIDIQUE");
    r.Capital = q->Champ(QStringLiteral("CAPITAL")).Devise();
    r.RegistreVille = rogne("REGISTRE_VILLE");
    r.CodeApe = rogne("CODE_APE");
    r.Iban = rogne("IBAN");
    r.Bic = rogne("BIC");
    r.AdresseFe = rogne("ADRESSE_FE");
    r.OptionDebits = q->Champ(QStringLiteral("OPTION_DEBITS")).Booleen(false);
    // These five fields already hold the defaults of a new TxRenseignements, and an empty column
    // leaves them standing; a plain assignment would erase them.
    TexteSaufVide(*q, "REGISTRE", r.Registre);
    TexteSaufVide(*q, "MOYEN_PAIEMENT", r.MoyenPaiement);
    TexteSaufVide(*q, "ADRESSE_FE_SCHEMA", r.AdresseFeSchema);
    TexteSaufVide(*q, "REGIME_TVA", r.RegimeTva);
    TexteSaufVide(*q, "CATEGORIE_ENTREPRISE", r.CategorieEntreprise);
    // The query is kept by the connection beyond this call, so its cursor is closed here rather
    // than by destruction.
    q->Fermer();
    return r;
}

bool TxSocieteDal::CodePris(const QString& code, int32_t id)
{
    // The record's own row is excluded, so saving a company under its unchanged code does not
    // count as a clash.
    return Connexion().ScalaireEntier(QStringLiteral("SELECT COUNT(*) FROM SOCIETES WHERE CODE = ? AND ID_SOCIETE <> ?"),
                                      {Rogner(code), id}, 0) > 0;
}

TxAvisChamps TxSocieteDal::Avertissements(const TxRenseignements& r)
{
    TxAvisChamps avis;
    // An empty message means nothing to report, so the list holds just the fields with a warning,
    // in the order of the calls below.
    const auto noter = [&avis](const char* champ, const QString& message) {
        if (!message.isEmpty())
            avis.append({QString::fromLatin1(champ), message});
    };
    noter("Siret", TxIdentifiants::AvisSirenOuSiret(r.Siret));
    noter("TvaIntracom", TxIdentifiants::AvisTva(r.TvaIntracom));
    noter("Iban", TxIdentifiants::AvisIban(r.Iban));
    noter("Bic", TxIdentifiants::AvisBic(r.Bic));
    return avis;
}

int32_t TxSocieteDal::Enregistrer(TxRenseignements& r)
{
    // The caller's record keeps the text as typed; only its Id changes, and only after a row was
    // written.
    const TxRenseignements n = Normaliser(r);
    int32_t cle = 0;
    Connexion().DansTransaction([&] {
        QVariantList valeurs = Valeurs(n);
        std::unique_ptr<TxRequete> q;
        if (r.Existant()) {
            QStringList affectations;
            for (const QString& c : Colonnes.split(QStringLiteral(", ")))
                affectations << c + QStringLiteral(" = ?");
            q = Connexion().Requete(QStringLiteral("UPDATE SOCIETES SET ") + affectations.join(QStringLiteral(", ")) +
                                    QStringLiteral(" WHERE ID_SOCIETE = ? RETURNING ID_SOCIETE"));
            // The key is the last value because its placeholder comes last, in the WHERE clause.
            valeurs << r.Id;
        } else {
            // One "?, " is repeated per value and the constant TRUE closes the list, filling
            // ACTIF. An update never touches ACTIF.
            q = Connexion().Requete(QStringLiteral("INSERT INTO SOCIETES (") + Colonnes +
                                    QStringLiteral(", ACTIF) VALUES (") + QStringLiteral("?, ").repeated(valeurs.size()) +
                                    QStringLiteral("TRUE) RETURNING ID_SOCIETE"));
        }
        q->LierPositions(valeurs);
        q->Executer();
        // RETURNING gives no row when the UPDATE found none, for example after the company was
        // deleted; cle then stays 0 and the check below raises the error.
        if (!q->Eof())
            cle = q->Champ(0).Entier(0);
    });
    if (cle <= 0)
        throw EZov(Traduire(QStringLiteral("Les renseignements n'ont pas pu être enregistrés.")));
    r.Id = cle;
    // The stored copies of the computed mentions follow the identity as the
    // row now holds it (registry and activity code upper-cased...).
    TxRenseignements enregistre = n;
    enregistre.Id = cle;
    TxMentions::SynchroniserCalculees(enregistre);
    return cle;
}

} // namespace zov
