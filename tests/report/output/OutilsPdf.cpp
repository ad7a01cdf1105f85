/*
 * Builds rendered documents by hand and examines the PDF bytes the writer makes of them. Objets
 * and DonneesFlux parse bytes directly; the other readers put the PDF in a temporary file and run
 * an outside program through Lancer, the one place where a process starts. Each of those functions
 * owns its temporary folder, which disappears on return, so whatever the program produced is read
 * into memory first.
 */
#include "tests/report/output/OutilsPdf.h"

#include "report/output/Mesure.h"
#include "report/output/Pdf.h"
#include "report/output/Polices.h"
#include "tests/support/Controles.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QStandardPaths>

#include <zlib.h>

namespace zov::test {

using namespace zov::report;

bool OutilPresent(const QString& programme)
{
    return ControleDisponible(ProgrammePresent(programme), programme.toStdString());
}

// The font folders are a setting outside this object, put back to the system's on destruction
// rather than to their former value, so keep one instance at a time. The member folder is created
// before this body runs and deleted after the destructor's.
TxPosteSansPolices::TxPosteSansPolices() { DefinirDossiersPolices({FVide.path()}); }

TxPosteSansPolices::~TxPosteSansPolices() { DefinirDossiersPolices(DossiersPolicesSysteme()); }

// Code stays -1 when the tool is absent, does not start, runs past 120000 ms or crashes; otherwise
// it is the tool's own exit code.
TxSortieOutil Lancer(const QString& programme, const QStringList& arguments)
{
    if (!OutilPresent(programme))
        return {};
    QProcess p;
    p.start(programme, arguments);
    TxSortieOutil r;
    // On a timeout p is destroyed on return, which kills the program still running.
    if (!p.waitForFinished(120000))
        return r;
    r.Code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.Sortie = p.readAllStandardOutput();
    r.Erreur = p.readAllStandardError();
    return r;
}

std::unique_ptr<TxDocumentRendu> Document(int pages)
{
    auto d = std::make_unique<TxDocumentRendu>();
    for (int i = 0; i < pages; ++i)
        d->Pages.push_back(std::make_unique<TxPageRendue>(i + 1));
    return d;
}

TxPrimitive Texte(double x, double y, const QString& texte, const TxStyle& style)
{
    TxPrimitive p;
    p.Sorte = spTexte;
    p.X = x;
    p.Y = y;
    p.Texte = texte;
    p.Style = style;
    TxMesure m;
    p.Largeur = m.LargeurTexte(texte, style);
    p.Hauteur = m.HauteurLigne(style);
    return p;
}

TxPrimitive Image(double x, double y, double largeur, double hauteur, const QString& fichier, const QString& cle)
{
    TxPrimitive p;
    p.Sorte = spImage;
    p.X = x;
    p.Y = y;
    p.Largeur = largeur;
    p.Hauteur = hauteur;
    p.Fichier = fichier;
    p.Cle = cle;
    return p;
}

TxPrimitive Trait(double x, double y, double x2, double y2, int32_t encre, double epaisseur)
{
    TxPrimitive p;
    p.Sorte = spTrait;
    p.X = x;
    p.Y = y;
    p.X2 = x2;
    p.Y2 = y2;
    p.Style.Encre = encre;
    p.Epaisseur = epaisseur;
    return p;
}

TxPrimitive Cadre(double x, double y, double largeur, double hauteur, int32_t encre, int32_t fond, double arrondi)
{
    TxPrimitive p;
    p.Sorte = spRectangle;
    p.X = x;
    p.Y = y;
    p.Largeur = largeur;
    p.Hauteur = hauteur;
    p.Style.Encre = encre;
    p.Style.Fond = fond;
    p.Arrondi = arrondi;
    return p;
}

TxStyle Style(const QString& police, double taille, bool gras, bool italique)
{
    TxStyle s;
    s.Police = police;
    s.Taille = taille;
    s.Gras = gras;
    s.Italique = italique;
    return s;
}

QMap<int, QByteArray> Objets(const QByteArray& pdf)
{
    QMap<int, QByteArray> r;
    const qsizetype sx = pdf.lastIndexOf("startxref\n");
    if (sx < 0)
        return r;
    const qsizetype xref = pdf.mid(sx + 10).split('\n').value(0).toLongLong();
    const QList<QByteArray> lignes = pdf.mid(xref).split('\n');
    if (lignes.size() < 3 || lignes[0] != "xref")
        return r;
    const int nombre = lignes[1].split(' ').value(1).toInt();
    for (int n = 1; n < nombre; ++n) {
        const qsizetype debut = lignes[2 + n].left(10).toLongLong();
        const QByteArray entete = QByteArray::number(n) + " 0 obj\n";
        // An offset that does not land on its own object header voids the whole result, so a test
        // does not work on a partly wrong table.
        if (pdf.mid(debut, entete.size()) != entete)
            return {};
        const qsizetype corps = debut + entete.size();
        const qsizetype fin = pdf.indexOf("endobj\n", corps);
        r.insert(n, pdf.mid(corps, fin - corps));
    }
    return r;
}

QByteArray DonneesFlux(const QByteArray& objet)
{
    const qsizetype debut = objet.indexOf("\nstream\n");
    // Searched from the end, because compressed data may hold these bytes by chance.
    const qsizetype fin = objet.lastIndexOf("\nendstream\n");
    if (debut < 0 || fin < debut)
        return {};
    QByteArray donnees = objet.mid(debut + 8, fin - debut - 8);
    if (!objet.left(debut).contains("/FlateDecode"))
        return donnees;
    QByteArray r;
    z_stream z{};
    inflateInit(&z);
    z.next_in = reinterpret_cast<Bytef*>(donnees.data());
    z.avail_in = uInt(donnees.size());
    char tampon[65536];
    int code;
    // All the input is handed over at once and the output drained 64 KiB at a time. Data cut short
    // ends in Z_BUF_ERROR, not Z_STREAM_END, and gives an empty result rather than a partial one.
    do {
        z.next_out = reinterpret_cast<Bytef*>(tampon);
        z.avail_out = sizeof tampon;
        code = inflate(&z, Z_NO_FLUSH);
        r.append(tampon, qsizetype(sizeof tampon - z.avail_out));
    } while (code == Z_OK);
    inflateEnd(&z);
    return code == Z_STREAM_END ? r : QByteArray();
}

QString Poser(const QTemporaryDir& dossier, const QString& nom, const QByteArray& octets)
{
    const QString chemin = dossier.filePath(nom);
    QFile f(chemin);
    // EXPECT, since ASSERT needs a function returning void. The file is closed when f goes out of
    // scope, before a tool opens the path.
    EXPECT_TRUE(f.open(QIODevice::WriteOnly)) << nom.toStdString();
    f.write(octets);
    return chemin;
}

namespace {

QString Fichier(const QTemporaryDir& d, const QByteArray& pdf)
{
    return Poser(d, QStringLiteral("essai.pdf"), pdf);
}

} // namespace

int VerifierQpdf(const QByteArray& pdf, QString* sortie)
{
    QTemporaryDir d;
    const TxSortieOutil r = Lancer(QStringLiteral("qpdf"), {QStringLiteral("--check"), Fichier(d, pdf)});
    if (sortie)
        *sortie = QString::fromUtf8(r.Sortie + r.Erreur);
    return r.Code;
}

namespace {

QByteArray Verifie(const QByteArray& pdf)
{
    // Without qpdf the bytes come back unchecked, and the caller still gets its PDF.
    if (OutilPresent(QStringLiteral("qpdf"))) {
        QString sortie;
        EXPECT_EQ(VerifierQpdf(pdf, &sortie), 0) << sortie.toStdString();
    }
    return pdf;
}

} // namespace

QByteArray PdfVerifie(const TxDocumentRendu* document, const QString& dossierImages)
{
    return Verifie(PdfEnOctets(document, dossierImages));
}

QByteArray PdfAVerifie(const TxDocumentRendu* document, const TxOptionsPdfA& options, const QString& dossierImages)
{
    return Verifie(PdfAEnOctets(document, dossierImages, options));
}

QByteArray Qdf(const QByteArray& pdf)
{
    QTemporaryDir d;
    const QString sortie = d.filePath(QStringLiteral("qdf.pdf"));
    // Object streams are undone so that each object can be read in the text, and content is not
    // normalised, which could alter the operators as written.
    const TxSortieOutil r = Lancer(QStringLiteral("qpdf"), {QStringLiteral("--qdf"), QStringLiteral("--object-streams=disable"),
                                                            QStringLiteral("--normalize-content=n"), Fichier(d, pdf), sortie});
    if (r.Code < 0)
        return {};
    // qpdf exits with 3 when it only warned and still wrote the file.
    EXPECT_TRUE(r.Code == 0 || r.Code == 3) << r.Erreur.toStdString();
    QFile f(sortie);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QString Contenu(const QByteArray& pdf, int page)
{
    const QByteArray qdf = Qdf(pdf);
    // qpdf numbers pages from 1 in this mark, and the newline keeps page 1 from matching page 10.
    // Each search starts from the one before, so the stream found is the one after this page's
    // mark.
    const qsizetype repere = qdf.indexOf("%% Contents for page " + QByteArray::number(page + 1) + "\n");
    const qsizetype debut = repere < 0 ? -1 : qdf.indexOf("\nstream\n", repere);
    // No newline is demanded before endstream, so one that belongs to the content is kept.
    const qsizetype fin = debut < 0 ? -1 : qdf.indexOf("endstream\n", debut);
    EXPECT_GE(fin, 0) << "pas de contenu pour la page " << page + 1;
    if (fin < 0)
        return {};
    QByteArray donnees = qdf.mid(debut + 8, fin - debut - 8);
    // A newline qpdf added before endstream is not the page's.
    if (qdf.mid(fin, 60).contains("%QDF: ignore_newline"))
        donnees.chop(1);
    return QString::fromLatin1(donnees);
}

QJsonObject ObjetsQpdf(const QByteArray& pdf)
{
    QTemporaryDir d;
    const TxSortieOutil r = Lancer(QStringLiteral("qpdf"), {QStringLiteral("--json=2"), Fichier(d, pdf)});
    EXPECT_EQ(r.Code, 0) << r.Erreur.toStdString();
    // Element 0 describes the file, element 1 holds the objects; output that does not parse ends
    // as an empty object.
    const QJsonArray qpdf = QJsonDocument::fromJson(r.Sortie).object().value(QStringLiteral("qpdf")).toArray();
    return qpdf.at(1).toObject();
}

QString Poppler(const QString& programme, const QStringList& options, const QByteArray& pdf, QByteArray* erreur)
{
    QTemporaryDir d;
    const TxSortieOutil r = Lancer(programme, options + QStringList{Fichier(d, pdf)});
    EXPECT_EQ(r.Code, 0) << programme.toStdString() << " : " << r.Erreur.toStdString();
    if (erreur)
        *erreur = r.Erreur;
    return QString::fromUtf8(r.Sortie);
}

QString TexteExtrait(const QByteArray& pdf)
{
    QTemporaryDir d;
    // The closing dash sends the text to standard output; otherwise pdftotext writes a file beside
    // the PDF.
    const TxSortieOutil r = Lancer(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), QStringLiteral("-enc"),
                                                                 QStringLiteral("UTF-8"), Fichier(d, pdf),
                                                                 QStringLiteral("-")});
    EXPECT_EQ(r.Code, 0) << r.Erreur.toStdString();
    return QString::fromUtf8(r.Sortie);
}

QImage Rendu(const QByteArray& pdf, int dpi)
{
    QTemporaryDir d;
    // With -singlefile the name is exactly page.png, without a page number.
    const TxSortieOutil r =
        Lancer(QStringLiteral("pdftoppm"), {QStringLiteral("-png"), QStringLiteral("-r"), QString::number(dpi),
                                            QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"),
                                            QStringLiteral("1"), QStringLiteral("-singlefile"), Fichier(d, pdf),
                                            d.filePath(QStringLiteral("page"))});
    EXPECT_EQ(r.Code, 0) << r.Erreur.toStdString();
    return QImage(d.filePath(QStringLiteral("page.png")));
}

} // namespace zov::test
