import { Link } from '../router';

export default function NotFoundView() {
  return (
    <div className="not-found">
      <h1 className="not-found__code">404</h1>
      <p className="not-found__text">Page introuvable</p>
      <Link className="not-found__link" to="/">
        Retour à l'accueil
      </Link>
    </div>
  );
}
