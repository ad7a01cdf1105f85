/*
 * Settles the VAT code, rate and account of document lines and charges. A line is resolved from
 * its article, its category and the general defaults, charges from one default for the document,
 * and the small-business exemption can then override taxed codes. The account is derived from the
 * code, so it is refreshed after the code changes, with the previous code at hand to recognise an
 * account typed by the user. The last functions read the result back, to find the code behind a
 * rate or the grounds for zero VAT, and plug these rules into the totals.
 */
#include "data/documents/TvaPiece.h"

#include "core/Connexion.h"
#include "core/ValeursSql.h"
#include "data/documents/IngredientsPiece.h"
#include "data/reference/Familles.h"
#include "data/reference/ListesChoix.h"
#include "data/reference/Tva.h"

#include <algorithm>
#include <cmath>

namespace zov {

namespace TxPiecesVente {

bool TvaDeCategorie(const QString& categorie, bool& soumis, QString& codeTva, double& taux)
{
    // The outputs are reset before any return, so callers may read them even when the category is
    // not found.
    soumis = true;
    codeTva.clear();
    taux = 0;
    const QString c = Rogner(categorie);
    if (c.isEmpty())
        return false;
    // Asked at each load of a document of a category: the statement is kept.
    auto q = Connexion().RequeteGardee(QStringLiteral("SELECT SOUMIS_TVA, TRIM(CODE_TVA) FROM CATEGORIES_VENTE WHERE CODE = ?"));
    q->Lier(0, c);
    if (!q->Ouvrir())
        return false;
    // NULL counts as subject to VAT.
    soumis = q->Champ(0).EstNull() || q->Champ(0).Booleen(true);
    codeTva = Rogner(q->Champ(1).Texte());
    // The kept statement is closed before the rate lookup, ready for its next use.
    q->Fermer();
    taux = TauxDuCode(codeTva);
    return true;
}

// True means the category exists and is not subject to VAT; the code handed back may still be
// blank. An unknown category gives false.
bool CategorieExoneree(const QString& categorie, QString& codeTva)
{
    bool soumis = true;
    double taux = 0;
    QString code;
    codeTva.clear();
    if (!TvaDeCategorie(categorie, soumis, code, taux) || soumis)
        return false;
    codeTva = code;
    return true;
}

QStringList CodesTvaExoneres()
{
    QStringList r;
    // IS FALSE leaves out a NULL flag, in line with TvaDeCategorie, where NULL means subject to
    // VAT.
    auto q = Connexion().Requete(QStringLiteral(
        "SELECT DISTINCT TRIM(CODE_TVA) FROM CATEGORIES_VENTE WHERE SOUMIS_TVA IS FALSE "
        "AND TRIM(COALESCE(CODE_TVA, '')) <> ''"));
    for (bool l = q->Ouvrir(); l; l = q->Suivant()) {
        const QString c = Rogner(q->Champ(0).Texte());
        if (!c.isEmpty() && !r.contains(c))
            r << c;
    }
    return r;
}

QVector<TxCodeLibelle> TauxTvaProposes(const QString& categorie)
{
    const QVector<TxCodeLibelle> tous = TxReferences::TauxTva();
    bool soumis = true;
    QString code;
    double taux = 0;
    const bool trouvee = TvaDeCategorie(categorie, soumis, code, taux);
    QVector<TxCodeLibelle> r;
    // A category not subject to VAT offers its own code alone, or an empty list when that code is
    // blank or not among the rates.
    if (trouvee && !soumis) {
        for (const TxCodeLibelle& e : tous)
            if (EgauxSansCasse(e.Code, code)) {
                r.append(e);
                break;
            }
        return r;
    }
    const QStringList exoneres = CodesTvaExoneres();
    for (const TxCodeLibelle& e : tous) {
        bool exclu = false;
        // Codes belonging to exempt categories are hidden from other categories, except the one
        // this category itself uses.
        for (const QString& x : exoneres)
            if (EgauxSansCasse(e.Code, x) && !EgauxSansCasse(e.Code, code))
                exclu = true;
        if (!exclu)
            r.append(e);
    }
    return r;
}

bool TvaArticle(int32_t idArticle, QString& codeTva, double& taux)
{
    codeTva.clear();
    taux = 0;
    if (idArticle <= 0)
        return false;
    auto q = Connexion().Requete(QStringLiteral("SELECT TRIM(CODE_TVA) FROM ARTICLES WHERE ID_ARTICLE = ?"));
    q->Lier(0, idArticle);
    if (!q->Ouvrir())
        return false;
    codeTva = Rogner(q->Champ(0).Texte());
    q->Fermer();
    taux = TauxDuCode(codeTva);
    // Success depends on the code alone: an article at a zero-rated code returns true with rate 0.
    return !codeTva.isEmpty();
}

// Rates come from the connection's copy of the VAT table (the editor
// recomputes on every keystroke), and from the table inside a transaction.
bool TvaNormale(QString& codeTva, double& taux) { return TxTvas::TauxNormal(codeTva, taux); }

double TauxDuCode(const QString& codeTva) { return TxTvas::Taux(codeTva); }

QString CategorieDuDocument(const TxPieceVente& piece)
{
    return piece.EstAchat() ? piece.CategorieAchat : piece.CategorieVente;
}

// Order of precedence: the franchise code, the category's code, the normal rate, then empty. Under
// franchise the others are not tried.
QString CodeTvaParDefaut(const TxPieceVente& piece)
{
    if (SousFranchise(piece))
        return TxTvas::CodeFranchise();
    bool soumis = true;
    QString code;
    double taux = 0;
    // The category's code, subject to VAT or not.
    if (TvaDeCategorie(CategorieDuDocument(piece), soumis, code, taux) && !code.isEmpty())
        return code;
    if (TvaNormale(code, taux))
        return code;
    return {};
}

void CompleterTvaFrais(TxPieceVente& piece)
{
    // The two arrays run in parallel: entry i of one is the code for the rate at entry i of the
    // other, so they must keep the same order.
    QString* codes[] = {&piece.PortCodeTva, &piece.FraisCodeTva, &piece.Libres[0].CodeTva, &piece.Libres[1].CodeTva};
    double* taux[] = {&piece.PortTauxTva, &piece.FraisTauxTva, &piece.Libres[0].TauxTva, &piece.Libres[1].TauxTva};
    bool defautLu = false;
    QString defaut;
    for (QString* c : codes)
        if (Rogner(*c).isEmpty()) {
            // The default may cost several queries, so it is looked up at the first blank code and
            // reused, even if it turns out empty.
            if (!defautLu) {
                defaut = CodeTvaParDefaut(piece);
                defautLu = true;
            }
            *c = defaut;
        }
    // One read per distinct code.
    QStringList lus;
    QVector<double> valeurs;
    for (int i = 0; i < 4; ++i) {
        const QString c = Rogner(*codes[i]);
        const qsizetype k = lus.indexOf(c);
        if (k >= 0) {
            *taux[i] = valeurs[k];
            continue;
        }
        const double t = TauxDuCode(c);
        lus << c;
        valeurs << t;
        *taux[i] = t;
    }
}

// Sets code and rate only; the account is left to the caller, as CompleterTvaLignes does with
// ActualiserCompte.
void PoserTvaLigne(const TxPieceVente& piece, TxLigneVente& ligne)
{
    if (piece.EstCession()) {
        ligne.CodeTva.clear();
        ligne.TauxTva = 0;
        return;
    }
    bool soumis = true;
    QString code;
    double taux = 0;
    const bool trouvee = TvaDeCategorie(CategorieDuDocument(piece), soumis, code, taux);
    // An exempt category replaces even a code the line already has, whereas the steps below it
    // fill a blank one.
    if (trouvee && !soumis) {
        ligne.CodeTva = code;
        ligne.TauxTva = taux;
        return;
    }
    if (trouvee && Rogner(ligne.CodeTva).isEmpty() && !code.isEmpty()) {
        ligne.CodeTva = code;
        ligne.TauxTva = taux;
        return;
    }
    // No return here: a normal rate just given must still pass the franchise test below.
    if (Rogner(ligne.CodeTva).isEmpty() && TvaNormale(code, taux)) {
        ligne.CodeTva = code;
        ligne.TauxTva = taux;
    }
    // A code already at rate 0 is left alone, so its own reason for zero VAT is not lost.
    if ((ligne.TauxTva > 0 || Rogner(ligne.CodeTva).isEmpty()) && SousFranchise(piece)) {
        const QString franchise = TxTvas::CodeFranchise();
        if (!franchise.isEmpty()) {
            ligne.CodeTva = franchise;
            ligne.TauxTva = 0;
        }
    }
}

bool SousFranchise(const TxPieceVente& piece)
{
    if (piece.EstAchat() || piece.EstCession())
        return false;
    // A credit note without an origin has no invoice codes to preserve, so it follows the
    // company's rule like other sales.
    if ((piece.EstAvoir() || piece.EstAvoirAcompte()) && piece.IdPieceOrigine > 0)
        return false;
    return TxTvas::SocieteEnFranchise();
}

// Running it again changes nothing, since entries already on the franchise code are skipped and
// the result is then false.
bool AppliquerFranchise(TxPieceVente& piece)
{
    if (!SousFranchise(piece))
        return false;
    const QString franchise = TxTvas::CodeFranchise();
    if (franchise.isEmpty())
        return false;
    const auto taxee = [](const QString& code, double taux) { return taux > 0 || Rogner(code).isEmpty(); };
    bool change = false;
    for (TxLigneVente& l : piece.Lignes) {
        if (!l.EstArticle() || !taxee(l.CodeTva, l.TauxTva) || EgauxSansCasse(Rogner(l.CodeTva), franchise))
            continue;
        // A vehicle is sold, or taken in part exchange, at its price including tax.
        if (!Rogner(l.LienModule).isEmpty() && l.TauxTva > 0)
            l.PrixUnitaireHt = ArrondiCentime(l.PrixUnitaireHt.VersDouble() * (1 + l.TauxTva / 100));
        // The old code is needed after the change, to tell a derived account from a typed one.
        const QString avant = l.CodeTva;
        l.CodeTva = franchise;
        l.TauxTva = 0;
        l.ActualiserCompte(avant, false);
        change = true;
    }
    QString* codes[] = {&piece.PortCodeTva, &piece.FraisCodeTva, &piece.Libres[0].CodeTva, &piece.Libres[1].CodeTva};
    double* taux[] = {&piece.PortTauxTva, &piece.FraisTauxTva, &piece.Libres[0].TauxTva, &piece.Libres[1].TauxTva};
    // Charges only change code and rate; their net amounts stay as they are.
    for (int i = 0; i < 4; ++i)
        if (taxee(*codes[i], *taux[i]) && !EgauxSansCasse(Rogner(*codes[i]), franchise)) {
            *codes[i] = franchise;
            *taux[i] = 0;
            change = true;
        }
    if (change)
        piece.CalculerTotaux();
    return change;
}

// A line with a zero price or zero quantity is not reported, but a negative quantity is. Transfers
// marked EstCession are exempt because PoserTvaLigne blanks their codes.
bool TvaManquante(const TxPieceVente& piece, const TxLigneVente& ligne)
{
    return !piece.EstCession() && ligne.EstArticle() && ligne.Compte() && Rogner(ligne.CodeTva).isEmpty()
        && !ligne.PrixUnitaireHt.EstNul() && ligne.Quantite != 0;
}

// Returns zero-based positions in piece.Lignes. The totals are not recomputed here, so a caller
// that needs them must do it afterwards.
QVector<int> CompleterTvaLignes(TxPieceVente& piece)
{
    QVector<int> poses;
    bool defautLu = false;
    QString defaut;
    for (int i = 0; i < piece.Lignes.size(); ++i) {
        TxLigneVente& l = piece.Lignes[i];
        if (!TvaManquante(piece, l))
            continue;
        QString code;
        double taux = 0;
        if (l.IdArticle > 0 && TvaArticle(l.IdArticle, code, taux)) {
            l.CodeTva = code;
            l.TauxTva = taux;
        }
        // Runs even when the article supplied a code, because an exempt category or the franchise
        // may replace it.
        PoserTvaLigne(piece, l);
        // A category not subject to VAT gives its own code or none: never
        // the dossier's default rate.
        if (Rogner(l.CodeTva).isEmpty()) {
            if (!defautLu) {
                QString imposee;
                // For an exempt category the default stays empty; the code it imposes is not
                // needed, PoserTvaLigne having tried it already.
                if (!CategorieExoneree(CategorieDuDocument(piece), imposee))
                    defaut = TxTvas::CodeParDefaut();
                defautLu = true;
            }
            l.CodeTva = defaut;
            l.TauxTva = TauxDuCode(defaut);
        }
        if (Rogner(l.CodeTva).isEmpty())
            continue;
        // The previous code was blank, so an account already on the line is kept and only an empty
        // one is filled.
        l.ActualiserCompte(QString(), piece.EstAchat());
        poses << i;
    }
    return poses;
}

namespace {

// Tries the article's own account for the code, then its family's, then the code's default for the
// article type. A blank code gives no account, and an empty account at one level passes on to the
// next.
QString CompteChaine(const TxLigneVente& ligne, const QString& codeTva, bool achat)
{
    const QString code = Rogner(codeTva);
    if (code.isEmpty())
        return {};
    if (ligne.IdArticle > 0) {
        // The account is read in a subquery so that an article without one for this code still
        // returns its row, and with it the family. Only the column name is inserted in the text,
        // from two fixed literals.
        auto q = Connexion().RequeteGardee(QStringLiteral(
            "SELECT A.FAMILLE, (SELECT FIRST 1 %1 FROM ARTICLES_COMPTA C WHERE C.ID_ARTICLE = A.ID_ARTICLE "
            "AND C.CODE_TVA = ?) FROM ARTICLES A WHERE A.ID_ARTICLE = ?")
                                         .arg(achat ? QLatin1String("C.COMPTE_ACHAT") : QLatin1String("C.COMPTE_VENTE")));
        // The code comes first because its placeholder stands in the subquery, ahead of the
        // article's.
        q->LierPositions({code, ligne.IdArticle});
        if (q->Ouvrir()) {
            const QString famille = Rogner(q->Champ(0).Texte());
            const QString compte = Rogner(q->Champ(1).Texte());
            q->Fermer();
            if (!compte.isEmpty())
                return compte;
            QString vente;
            QString acht;
            if (!famille.isEmpty() && TxFamillesArticle::ComptesHerites(famille, code, vente, acht)) {
                const QString c = Rogner(achat ? acht : vente);
                if (!c.isEmpty())
                    return c;
            }
        }
    }
    // Reached for free lines too, and for articles where neither level gave an account; a blank
    // type counts as UNITE.
    QString type = Rogner(ligne.TypeArticle);
    if (type.isEmpty())
        type = QStringLiteral("UNITE");
    const TxComptesTva c = TxTvas::ComptesDe(code, type);
    return Rogner(achat ? c.CompteAchat : c.CompteVente);
}

} // namespace

QString CompteDeLigne(const TxLigneVente& ligne, const QString& codeTva, bool achat)
{
    return CompteChaine(ligne, codeTva, achat);
}

QString CompteAchatDeLigne(const TxLigneVente& ligne, const QString& codeTva)
{
    return CompteChaine(ligne, codeTva, true);
}

QString CodeDuTaux(const TxPieceVente& piece, double taux)
{
    // Rates are doubles, so they are compared with a small margin: 20.000001 matches 20.
    const auto meme = [taux](double t) { return std::fabs(t - taux) <= 0.000005; };
    for (const TxLigneVente& l : piece.Lignes)
        if (l.Compte() && l.EstArticle() && meme(l.TauxTva) && !Rogner(l.CodeTva).isEmpty())
            return Rogner(l.CodeTva);
    const std::pair<const QString*, double> charges[] = {{&piece.PortCodeTva, piece.PortTauxTva},
                                                         {&piece.FraisCodeTva, piece.FraisTauxTva},
                                                         {&piece.Libres[0].CodeTva, piece.Libres[0].TauxTva},
                                                         {&piece.Libres[1].CodeTva, piece.Libres[1].TauxTva}};
    for (const auto& [code, t] : charges)
        if (meme(t) && !Rogner(*code).isEmpty())
            return Rogner(*code);
    return {};
}

QStringList CodesTvaNulle(const TxPieceVente& piece)
{
    QStringList codes;
    const auto noter = [&](const QString& code) {
        // Codes differing only in case count as one, and the first spelling met is kept.
        const QString c = Rogner(code);
        if (std::none_of(codes.cbegin(), codes.cend(), [&](const QString& d) { return EgauxSansCasse(c, d); }))
            codes << c;
    };
    for (const TxLigneVente& l : piece.Lignes)
        if (l.EstArticle() && l.Compte() && !l.MontantHt.EstNul() && l.TauxTva == 0)
            noter(l.CodeTva);
    const auto charge = [&](Monnaie montant, const QString& code, double taux) {
        // Charges count only when positive and coded, while a line counts for any non-zero amount,
        // negative ones included.
        if (montant > Monnaie() && taux == 0 && !Rogner(code).isEmpty())
            noter(code);
    };
    charge(piece.PortHt, piece.PortCodeTva, piece.PortTauxTva);
    charge(piece.FraisHt, piece.FraisCodeTva, piece.FraisTauxTva);
    for (const TxLigneLibre& l : piece.Libres)
        charge(l.Montant, l.CodeTva, l.TauxTva);
    return codes;
}

TxMotifsTvaNulle MotifsDuDocument(const TxPieceVente& piece, const QVector<TxCodeTvaMotif>& codes,
                                  const QString& regimeTva)
{
    // This call sees codes and not amounts, so the two adjustments that depend on the document's
    // totals have to follow it.
    TxMotifsTvaNulle r = MotifsTvaNulle(CodesTvaNulle(piece), codes, regimeTva);
    // The 293 B never stands beside a VAT total.
    if (!piece.TotalTva.EstNul())
        r.Situations &= ~TxSituationsMention(smFranchise);
    if (!piece.TotalEscompte.EstNul())
        r.Situations |= smEscompte;
    return r;
}

void InstallerAppuisTotaux()
{
    // The lambdas capture nothing and work on their arguments, so they stay valid after this
    // function returns.
    TxAppuisTotaux a;
    a.TauxDuCode = [](const QString& code) { return TauxDuCode(code); };
    a.CodeTvaParDefaut = [](const TxPieceVente& p) { return CodeTvaParDefaut(p); };
    a.RecalculerIngredients = [](TxPieceVente& p) { p.RecalculerIngredients(); };
    DefinirAppuisTotaux(a);
}

} // namespace TxPiecesVente

// Call it once CodeTva holds the new code. An empty account is always derived; a filled one is
// replaced only if it equals what the previous code gave. CompteVente receives the purchase
// account when achat is true.
void TxLigneVente::ActualiserCompte(const QString& codeTvaPrecedent, bool achat)
{
    if (!CompteVente.isEmpty()) {
        if (Rogner(codeTvaPrecedent).isEmpty())
            return;
        // An account other than the one the previous code gave was typed.
        if (!EgauxSansCasse(Rogner(CompteVente), TxPiecesVente::CompteDeLigne(*this, codeTvaPrecedent, achat)))
            return;
    }
    CompteVente = TxPiecesVente::CompteDeLigne(*this, CodeTva, achat);
}

// Code, rate and account are copied together so that the target's account still matches its code.
void TxLigneVente::CopierTva(TxLigneVente& cible) const
{
    cible.CodeTva = CodeTva;
    cible.TauxTva = TauxTva;
    cible.CompteVente = CompteVente;
}

} // namespace zov
