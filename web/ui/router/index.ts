// The player's router: the part of react-router's interface this application uses, with the same names.
export { BrowserRouter, MemoryRouter, Router } from './Router';
export { Navigate, Route, Routes, type RouteProps } from './Routes';
export { Link, NavLink, type LinkProps, type NavLinkProps } from './Link';
export { useHref, useLocation, useNavigate, useParams, useSearchParams, type NavigateFunction, type NavigateOptions } from './hooks';
export type { RouterHistory, RouterLocation } from './history';
