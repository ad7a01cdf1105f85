/*
 * Converts the old workshops, payment terms, families, countries and paint codes, and leaves in
 * the run's context the maps that lead from an old code to the dossier's code or id. The keys of
 * those maps are old codes in upper case, so a lookup must raise its code the same way. An old
 * table that is absent is skipped; one that is read is closed and then classified for the summary.
 * Workshops, terms and families reuse a matching row or create one, countries are only matched,
 * and paint codes are saved again with the old costs.
 */
#include "migration/References.h"

#include "core/Connexion.h"
#include "core/Types.h"
#include "data/vehicles/Vehicules.h"
#include "migration/Cible.h"
#include "migration/Fiches.h"

#include <QMap>

#include <algorithm>

namespace zov {

namespace {

// The default values, no delay and no fixed day, are also the rule given to a payment term that
// has no line in the old schedule table.
struct TxRegle {
    int32_t Jours = 0;
    bool FinDeMois = false;
    // 0 means no fixed day; the database stores it as NULL.
    int32_t Jour = 0;
};

// One paint code gathered from two old tables; an empty Code marks an entry not filled yet, and
// amounts no table gives stay at zero.
struct TxPeint {
    QString Code;
    QString Nom;
    Monnaie Ingredient;
    double Supplement = 0;
    double PriseEnCharge = 0;
    Monnaie TauxHoraire;
};

// Start of the old name in upper case, new code, label in UTF-8. "CARROSSERIE RAPIDE" starts with
// CARROS and so becomes CAR.
const char* const Standards[][3] = {
    {"MECA", "MEC", "Mécanique"},
    {"CARROS", "CAR", "Carrosserie"},
    {"PEINT", "PEI", "Peinture"},
    {"DEPAN", "DEP", "Dépannage"},
};

// Compared with the whole upper-case name, not its start; two names may share a code, as HOLLANDE
// and PAYS-BAS do.
const char* const NomsPays[][2] = {
    {"FRANCE", "FR"},  {"LUXEMBOURG", "LU"}, {"BELGIQUE", "BE"}, {"HOLLANDE", "NL"}, {"PAYS-BAS", "NL"},  {"ITALIE", "IT"},
    {"UKRAINE", "UA"}, {"PORTUGAL", "PT"},   {"POLOGNE", "PL"},  {"ALLEMAGNE", "DE"}, {"ESPAGNE", "ES"}, {"SUISSE", "CH"},
};

// Only s is raised to upper case, so t must be given in upper case.
bool Vaut(const QString& s, const char* t) { return xMajuscules(s) == QLatin1String(t); }

} // namespace

// Known spellings get their accents back, and any other name keeps one capital: "OPAQUE" gives
// "Opaque". A blank name gives an empty string, which lets ReprendrePeinture fall back on the
// code.
QString LibelleTeinte(const QString& s)
{
    const QString t = xMajuscules(Rogner(s));
    if (t.isEmpty())
        return {};
    if (t == QLatin1String("NACREE"))
        return QStringLiteral("Nacrée");
    if (t == QLatin1String("METALLISEE") || t == QLatin1String("METALISEE") || t == QLatin1String("METALLISE"))
        return QStringLiteral("Métallisée");
    return t.left(1) + xMinuscules(t.mid(1));
}

void ReprendreAteliers(TxContexte& contexte)
{
    TxSource& s = contexte.Source;
    const QString table = QStringLiteral("Atelier");
    if (!s.ATable(s.Gestion(), table))
        return;
    std::unique_ptr<TxLecteur> l = s.Lire(s.Gestion(), TxRequeteAccess(table), table);
    for (; !l->Fin(); l->Suivant()) {
        const QString ancien = l->S(QStringLiteral("Code")), nom = l->S(QStringLiteral("Nom"));
        const QString majuscules = xMajuscules(nom);
        QString code, libelle;
        for (const auto& st : Standards)
            if (majuscules.startsWith(QLatin1String(st[0]))) {
                code = QString::fromLatin1(st[1]);
                libelle = QString::fromUtf8(st[2]);
                break;
            }
        // No standard workshop matched, so the old code itself is kept, in upper case and cut to
        // 20 characters.
        if (code.isEmpty()) {
            code = xTronquer(xMajuscules(ancien), 20);
            libelle = xCapitaliser(nom);
        }
        // 0 means that no workshop has this code yet. Two old workshops may end on the same one:
        // "CARROSSERIE 1" and "CARROSSERIE 2" both give CAR, so the second finds the row of the
        // first. A workshop already there keeps its label.
        int64_t id = xScalaireEntier(QStringLiteral("SELECT ID_ATELIER FROM ATELIERS WHERE CODE = ?"), {code});
        if (id == 0) {
            TxRequete q(Connexion(), QStringLiteral("INSERT INTO ATELIERS (CODE, LIBELLE) VALUES (?, ?) RETURNING ID_ATELIER"));
            q.LierPositions({code, xTronquer(libelle, 60)});
            q.Executer();
            id = q.Champ(0).Entier64();
            contexte.Rapport.Noter(QStringLiteral("  atelier %s « %s » créé"), {code, libelle});
        }
        contexte.Ateliers.insert(xMajuscules(ancien), int32_t(id));
        contexte.Rapport.Noter(QStringLiteral("  atelier %s (%s) -> %s"), {ancien, nom, code});
    }
    l->Fermer();
    s.Classer(s.Gestion(), table, QStringLiteral("ateliers"), true);
}

void ReprendreModes(TxContexte& contexte)
{
    TxSource& s = contexte.Source;
    const QString table = QStringLiteral("ModeReglement"), lignes = QStringLiteral("ModeReglementL");
    if (!s.ATable(s.Gestion(), table))
        return;
    // The rules are read before the terms themselves, since each term is matched by its rule.
    QHash<QString, TxRegle> regles;
    if (s.ATable(s.Gestion(), lignes)) {
        std::unique_ptr<TxLecteur> l = s.Lire(s.Gestion(), TxRequeteAccess(lignes).Trier({QStringLiteral("Code"), QStringLiteral("Lig")}), lignes);
        for (; !l->Fin(); l->Suivant()) {
            const QString code = l->S(QStringLiteral("Code"));
            const QString cle = xMajuscules(code);
            // The sort by Code then Lig makes the first line met the first instalment; each
            // further line of the same code only adds a warning.
            if (regles.contains(cle)) {
                contexte.Rapport.Avertir(QStringLiteral("mode de règlement ") + code +
                                         QStringLiteral(" : échéancier en plusieurs fois, seule la première échéance fait la règle"));
                continue;
            }
            const QString type = l->S(QStringLiteral("Typep"));
            TxRegle r;
            r.Jours = l->E(QStringLiteral("NJ"));
            // Type F means end of month and type M a fixed day, so a rule read here never has
            // both; Jour is ignored for the other types.
            r.FinDeMois = Vaut(type, "F");
            r.Jour = Vaut(type, "M") ? l->E(QStringLiteral("Jour")) : 0;
            regles.insert(cle, r);
        }
        l->Fermer();
        s.Classer(s.Gestion(), lignes, QStringLiteral("règle des modes de règlement"), true);
    }

    std::unique_ptr<TxLecteur> l = s.Lire(s.Gestion(), TxRequeteAccess(table), table);
    for (; !l->Fin(); l->Suivant()) {
        const QString cle = xMajuscules(l->S(QStringLiteral("Code")));
        const QString nom = l->S(QStringLiteral("Nom"));
        const TxRegle r = regles.value(cle);
        // The match is on the rule, not on the old code or name, so two old terms with the same
        // rule share one new code. COALESCE lets a NULL day equal the 0 of a rule without one.
        QString code = xScalaireTexte(QStringLiteral("SELECT FIRST 1 CODE FROM MODES_REGLEMENT WHERE NB_JOURS = ? AND FIN_DE_MOIS = ? "
                                                     "AND COALESCE(JOUR_PAIEMENT, 0) = ? ORDER BY CODE"),
                                      {r.Jours, r.FinDeMois, r.Jour});
        if (code.isEmpty()) {
            // The new code spells the rule: 30 days end of month gives "30JFM", 30 days with the
            // 10th gives "30JL10". Without days it is COMPTANT, whatever the rest of the rule.
            if (r.Jours != 0) {
                code = QString::number(r.Jours) + u'J';
                if (r.FinDeMois)
                    code += QStringLiteral("FM");
                if (r.Jour != 0)
                    code += u'L' + QString::number(r.Jour);
            } else
                code = QStringLiteral("COMPTANT");
            // No term has this rule, so a code already taken belongs to a different one; X is
            // added until the code is free, "30J" becoming "30JX", then "30JXX".
            while (xScalaireEntier(QStringLiteral("SELECT COUNT(*) FROM MODES_REGLEMENT WHERE CODE = ?"), {code}) > 0)
                code += u'X';
            Connexion().Executer(QStringLiteral("INSERT INTO MODES_REGLEMENT (CODE, LIBELLE, NB_JOURS, FIN_DE_MOIS, JOUR_PAIEMENT) "
                                                "VALUES (?, ?, ?, ?, ?)"),
                                 {code, xTronquer(xCapitaliser(nom), 60), r.Jours, r.FinDeMois, r.Jour != 0 ? QVariant(r.Jour) : QVariant()});
            contexte.Rapport.Noter(QStringLiteral("  mode de règlement %s « %s » créé"), {code, nom});
        }
        contexte.Modes.insert(cle, code);
        contexte.Rapport.Noter(QStringLiteral("  mode de règlement %s « %s » (%d jours%s%s) -> %s"),
                               {cle, nom, QString::number(r.Jours), r.FinDeMois ? QStringLiteral(", fin de mois") : QString(),
                                r.Jour != 0 ? QStringLiteral(", le ") + QString::number(r.Jour) : QString(), code});
    }
    l->Fermer();
    s.Classer(s.Gestion(), table, QStringLiteral("modes de règlement"), true);
}

// Serves both kinds of family; cible is put into the SQL text as a table name, so it must stay one
// of the fixed names passed by ReprendreFamilles.
void ReprendreTableFamilles(TxContexte& contexte, const QString& table, const QString& cible, QHash<QString, QString>& carte)
{
    TxSource& s = contexte.Source;
    if (!s.ATable(s.Gestion(), table))
        return;
    std::unique_ptr<TxLecteur> l = s.Lire(s.Gestion(), TxRequeteAccess(table), table);
    for (; !l->Fin(); l->Suivant()) {
        const QString ancien = l->S(QStringLiteral("Code"));
        QString code = xMajuscules(ancien);
        // Dots at the end are dropped from the new code but stay in the map's key: "VL." is found
        // under "VL." and leads to "VL".
        while (code.endsWith(u'.'))
            code.chop(1);
        code = xTronquer(code, 20);
        // A code that is empty or made only of dots creates no family and gets no entry in the
        // map.
        if (code.isEmpty())
            continue;
        if (xScalaireEntier(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE CODE = ?").arg(cible), {code}) == 0)
            Connexion().Executer(QStringLiteral("INSERT INTO %1 (CODE, LIBELLE) VALUES (?, ?)").arg(cible),
                                 {code, xTronquer(xCapitaliser(l->S(QStringLiteral("Nom"))), 60)});
        carte.insert(xMajuscules(ancien), code);
    }
    l->Fermer();
    s.Classer(s.Gestion(), table, QStringLiteral("familles"), true);
    contexte.Rapport.Noter(QStringLiteral("  %s : %d familles"), {table, QString::number(carte.size())});
}

void ReprendreFamilles(TxContexte& contexte)
{
    ReprendreTableFamilles(contexte, QStringLiteral("Famille Client"), QStringLiteral("FAMILLES_CLIENT"), contexte.FamillesClient);
    ReprendreTableFamilles(contexte, QStringLiteral("Famille Piece"), QStringLiteral("FAMILLES_ARTICLE"), contexte.FamillesArticle);
}

void ReprendrePays(TxContexte& contexte)
{
    TxSource& s = contexte.Source;
    const QString table = QStringLiteral("Pays");
    if (!s.ATable(s.Gestion(), table))
        return;
    std::unique_ptr<TxLecteur> l = s.Lire(s.Gestion(), TxRequeteAccess(table), table);
    for (; !l->Fin(); l->Suivant()) {
        const QString code = l->S(QStringLiteral("Code")), nom = l->S(QStringLiteral("Nom"));
        const QString majuscules = xMajuscules(nom);
        QString iso;
        for (const auto& p : NomsPays)
            if (majuscules == QLatin1String(p[0]))
                iso = QString::fromLatin1(p[1]);
        // A code missing from the dossier's PAYS is dropped, so the map holds only countries that
        // exist there; the old one then gets the same warning as an unknown name.
        if (!iso.isEmpty() && xScalaireEntier(QStringLiteral("SELECT COUNT(*) FROM PAYS WHERE CODE = ?"), {iso}) == 0)
            iso.clear();
        if (!iso.isEmpty())
            contexte.Pays.insert(xMajuscules(code), iso);
        else
            contexte.Rapport.Avertir(QStringLiteral("pays ") + code + QStringLiteral(" « ") + nom +
                                     QStringLiteral(" » : sans correspondance, les adresses le gardent en note"));
    }
    l->Fermer();
    s.Classer(s.Gestion(), table, QStringLiteral("pays des adresses"), true);
}

// Two passes fill one map, then each entry is saved. The second table wins on costs and alone
// gives the hourly rate: with an ingredient of 10 in the first and 12 in the second, 12 is saved,
// under the name from the first.
void ReprendrePeinture(TxContexte& contexte)
{
    TxSource& s = contexte.Source;
    // By code: the order of the saves and of their journal lines is fixed.
    QMap<QString, TxPeint> peintures;
    const QString peinture = QStringLiteral("Peinture"), base = QStringLiteral("BaseCalculPeinture");
    if (s.ATable(s.Gestion(), peinture)) {
        std::unique_ptr<TxLecteur> l = s.Lire(s.Gestion(), TxRequeteAccess(peinture), peinture);
        for (; !l->Fin(); l->Suivant()) {
            const QString code = xMajuscules(l->S(QStringLiteral("Code")));
            if (code.isEmpty())
                continue;
            TxPeint p;
            p.Code = code;
            p.Nom = l->S(QStringLiteral("Nom"));
            p.Ingredient = l->C(QStringLiteral("Ingredient Base"));
            p.Supplement = l->N(QStringLiteral("Supplement Peinture"));
            p.PriseEnCharge = l->N(QStringLiteral("Prise en Charge"));
            peintures.insert(code, p);
        }
        l->Fermer();
        s.Classer(s.Gestion(), peinture, QStringLiteral("codes peinture"), true);
    }
    if (s.ATable(s.Gestion(), base)) {
        std::unique_ptr<TxLecteur> l = s.Lire(s.Gestion(), TxRequeteAccess(base), base);
        for (; !l->Fin(); l->Suivant()) {
            const QString code = xMajuscules(l->S(QStringLiteral("CodePeinture")));
            if (code.isEmpty())
                continue;
            // For a code absent from the first table, value() returns a default entry whose empty
            // Code asks for the code and name to be taken here.
            TxPeint p = peintures.value(code);
            if (p.Code.isEmpty()) {
                p.Code = code;
                p.Nom = l->S(QStringLiteral("Nom"));
            }
            p.Ingredient = l->C(QStringLiteral("Ingredient Base"));
            p.Supplement = l->N(QStringLiteral("Supplement Peinture"));
            p.PriseEnCharge = l->N(QStringLiteral("Prise En Charge"));
            p.TauxHoraire = l->C(QStringLiteral("TP"));
            peintures.insert(code, p);
        }
        l->Fermer();
        s.Classer(s.Gestion(), base, QStringLiteral("ce que coûte chaque code peinture"), true);
    }

    int32_t n = 0;
    for (const TxPeint& p : std::as_const(peintures)) {
        const QString code = xTronquer(p.Code, 20);
        const int32_t id = TxTarifsPeinture::IdParCode(code);
        // An existing record is read first so that fields not set below keep their values; only a
        // new one receives its code.
        TxTarifPeinture t = id >= 1 ? TxTarifsPeinture::Lire(id) : TxTarifsPeinture::Nouveau();
        if (id < 1)
            t.Code = code;
        QString libelle = LibelleTeinte(p.Nom);
        if (libelle.isEmpty())
            libelle = p.Code;
        t.Libelle = xTronquer(libelle, 60);
        // Negative old amounts are raised to zero, here and in the three costs below.
        t.Ingredient = std::max(p.Ingredient, Monnaie());
        t.Supplement = std::max(p.Supplement, 0.0);
        t.PriseEnCharge = std::max(p.PriseEnCharge, 0.0);
        t.TarifHoraire = std::max(p.TauxHoraire, Monnaie());
        t.Actif = true;
        // The key is the full old code even where the saved one was cut to 20 characters, so old
        // records still find it.
        contexte.Peintures.insert(p.Code, TxTarifsPeinture::Enregistrer(t));
        ++n;
        contexte.Rapport.Noter(QStringLiteral("  code peinture %s « %s » : ingrédients %s/h, taux horaire %s"),
                               {t.Code, t.Libelle, xFormaterMontant(t.Ingredient), xFormaterMontant(t.TarifHoraire)});
    }
    if (n > 0)
        contexte.Rapport.Dire(QStringLiteral("  Codes peinture : %d repris de l'ancien logiciel, avec ce que coûte chacun"), {QString::number(n)});
}

} // namespace zov
